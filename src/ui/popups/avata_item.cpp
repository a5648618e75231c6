/*
 * Fills and runs one selectable picture cell. Build lays out a transparent tap area, the picture
 * and a hidden ring, and has to run first, because the filling methods dereference the handles it
 * stores. A filling sets the sprite, the index and the ring; a tap goes through OnSlect to the
 * game model. Both routes to being chosen pass through ShowSelected, whose callback lets the owner
 * clear the previously chosen cell.
 */
#include "ui/popups/avata_item.h"

#include <algorithm>

#include "engine/graphics.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/widgets.h"
#include "model/game_model.h"
#include "services/tracking_log.h"
#include "ui/popups/popup_parts.h"
#include "ui/profile_pictures.h"
#include "ui/sound_manager.h"

namespace Morvik::Spider::Titles {

namespace Parts = Popup::Parts;

// One event serves all cells, so a listener subscribes once and hears a tap on whichever cell was
// hit.
engine::Event<>& AvataItem::OnChange() {
    static engine::Event<> event;
    return event;
}

void AvataItem::Build(engine::Vec2 size) {
    engine::SceneObject& cell = Object();
    cell.Transform().SetSizeDelta(size);
    // The whole cell takes the tap, the gaps around the picture included.
    cell.AddComponent<engine::UiImage>().SetColor({0, 0, 0, 0});
    // The shorter side sets both squares: a 120 by 100 cell gets a ring of 100 and a picture of
    // 82, which leaves 9 units between them on each side.
    const float side = std::min(size.x, size.y);
    engine::SceneObject& picture = Parts::Box(cell, "icon", {0, 0}, {side * 0.82f, side * 0.82f});
    auto& image = picture.AddComponent<engine::UiImage>();
    image.SetHitTestable(false);
    icon = image.Handle<engine::UiImage>();
    engine::SceneObject& ring = Parts::Box(cell, "obSelected", {0, 0}, {side, side});
    ring.AddComponent<engine::UiImage>(UI::MarkSprite(UI::ProfileMark::AvatarRing))
        .SetHitTestable(false);
    ring.SetActive(false);
    obSelected = ring.Handle();
    auto& click = cell.AddComponent<engine::Clickable>();
    engine::Ref<AvataItem> self = Handle<AvataItem>();
    // The handler holds a Ref instead of `this`, so a click that arrives after the cell is gone
    // does nothing.
    click.OnClick.Subscribe([self](const engine::PointerData&) {
        if (AvataItem* item = self.Get())
            item->OnSlect();
    });
}

void AvataItem::InitAvataItem(const Config::AvatUnit& unit, bool isselected,
                              Callback _onSelectedItem, int lv, int d) {
    // The callback is stored before the filling, since ReloadData may call it at once through
    // ShowSelected.
    OnSelected = std::move(_onSelectedItem);
    ReloadData(unit, isselected, lv, d);
}

void AvataItem::ReloadData(const Config::AvatUnit& unit, bool isselected, int /*lv*/, int d) {
    icon->SetSprite(UI::AvatarSprite(unit.icon));
    index = d;
    if (isselected)
        ShowSelected();
    else
        ShowDeSelect();
}

void AvataItem::ShowSelected() {
    obSelected->SetActive(true);
    if (OnSelected)
        OnSelected(*this);
}

void AvataItem::OnSlect() {
    if (auto* sound = Sound::SoundManager::Instance())
        sound->PlaySoundFx(Sound::TypeSound::sfx_button_click);
    Services::TrackingLog::Instance().SendEvent("ui_action_Title",
                                                {"action_avatar_pick", std::to_string(index)});
    MVC::GameModel& model = MVC::GameModel::Instance();
    // The model changes first, so the callback and the OnChange listeners already read the new
    // avatar.
    model.SelectAvata(index);
    ShowSelected();
    OnChange().Raise();
    // The choice is written with the profile now, not only at the next pause.
    model.SaveProfileUser(false);
}

void AvataItem::ShowDeSelect() {
    obSelected->SetActive(false);
}

bool AvataItem::IsSelectedShown() const {
    return obSelected && obSelected->ActiveSelf();
}

}  // namespace Morvik::Spider::Titles
