/*
 * Compares the screen's orientation with the last one reported on each frame and raises an event
 * when they differ. InitOri applies the stored choice and sets the starting value.
 */
#include "board/mutil_resolution.h"

#include "engine/scene.h"
#include "engine/screen.h"

namespace Morvik::Spider::UI {
namespace {
MutilResolution* g_instance = nullptr;
}

MutilResolution* MutilResolution::Instance() {
    return g_instance;
}

void MutilResolution::OnCreated() {
    g_instance = this;
}

void MutilResolution::OnDestroyed() {
    if (g_instance == this)
        g_instance = nullptr;
}

bool MutilResolution::IsPortraitView() const {
    return GetScene().GetScreen().IsPortrait();
}

// Raises one event even when nothing turned, so listeners get a starting layout; an id outside 0
// to 2 leaves the screen's setting alone.
void MutilResolution::InitOri(int oriId) {
    engine::Screen& screen = GetScene().GetScreen();
    if (oriId == 0)
        screen.SetOrientation(engine::Orientation::Portrait);
    else if (oriId == 1)
        screen.SetOrientation(engine::Orientation::Landscape);
    else if (oriId == 2)
        screen.SetOrientation(engine::Orientation::Auto);
    IsPortrait = IsPortraitView();
    if (IsPortrait)
        OnPortraitChange.Raise();
    else
        OnLandscapeChange.Raise();
}

void MutilResolution::OnFrame() {
    const bool portrait = IsPortraitView();
    if (!IsPortrait && portrait) {
        // Set before the event so that handlers reading IsPortrait see the new value.
        IsPortrait = true;
        OnPortraitChange.Raise();
    } else if (IsPortrait && !portrait) {
        IsPortrait = false;
        OnLandscapeChange.Raise();
    }
}

}  // namespace Morvik::Spider::UI
