/*
 * Moves the content by its anchored x, where page p rests at -p times the page width. A drag notes
 * where content and pointer started, OnDrag adds the pointer's travel, and the release picks a
 * page and hands it to GoTo, which eases there and calls back.
 */
#include "tools/engine_demo/demo_pager.h"

#include <algorithm>
#include <cmath>

#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/tween.h"

namespace demo {

float DemoPager::PageWidth() const {
    return Object().Transform().Size().x;
}

// Screen pixels to the content's units (the canvas scale sits above).
float DemoPager::UnitsPerPixel() const {
    const float scale = Object().Transform().LossyScale().x;
    return scale > 0 ? 1 / scale : 1;
}

void DemoPager::Fit() {
    engine::RectTransform& content = content_.Transform();
    const engine::Vec2 size{PageWidth() * static_cast<float>(pages_), content.SizeDelta().y};
    if (content.SizeDelta().x == size.x)
        return;
    content.SetSizeDelta(size);
    if (!GetScene().Tweens().IsMoving(content_)) {
        content.SetAnchoredPosition({-PageWidth() * static_cast<float>(page_), 0});
    }
}

void DemoPager::GoTo(int page) {
    // Clamping sends a swipe past the first or last page back to it; pages_ must be at least 1 for
    // the range to be valid.
    page_ = std::clamp(page, 0, pages_ - 1);
    GetScene().Tweens().KillTweensOf(content_);
    // Copied for the lambda, so the report names this slide's page.
    const int settled = page_;
    engine::Tween::AnchorMoveX(content_, -PageWidth() * static_cast<float>(page_), 0.3f)
        .SetEase(engine::Ease::OutQuad)
        .OnComplete([this, settled] {
            if (onSettled_)
                onSettled_(settled);
        })
        .Start();
}

void DemoPager::OnBeginDrag(const engine::PointerData& data) {
    GetScene().Tweens().KillTweensOf(content_);
    dragStartX_ = content_.Transform().AnchoredPosition().x;
    pressX_ = data.pressPosition.x;
}

void DemoPager::OnDrag(const engine::PointerData& data) {
    engine::Vec2 at = content_.Transform().AnchoredPosition();
    at.x = dragStartX_ + (data.position.x - pressX_) * UnitsPerPixel();
    content_.Transform().SetAnchoredPosition(at);
}

void DemoPager::OnEndDrag(const engine::PointerData& data) {
    const float moved = (data.position.x - pressX_) * UnitsPerPixel();
    // With a 1000-unit page the threshold is 200: -250 turns to the next page, -150 slides back.
    const float threshold = PageWidth() * 0.2f;
    int page = page_;
    if (moved < -threshold)
        page = page_ + 1;
    if (moved > threshold)
        page = page_ - 1;
    GoTo(page);
}

}  // namespace demo
