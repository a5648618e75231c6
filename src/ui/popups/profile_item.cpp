/*
 * Shows one player title as a row with its name, the level it needs and one of three marks:
 * selected, not selected or locked. Build must run first, since the later calls use the row's
 * parts unchecked. OnInitProfileItem then stores the callbacks and stripe colour, and UpdateTitle
 * picks the look from the player's level. Both a tap and a refresh of the selected row end in
 * ShowSelect, which writes the choice to the model and raises the shared OnChange event.
 */
#include "ui/popups/profile_item.h"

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

namespace {
namespace Parts = Popup::Parts;

constexpr engine::Color kLockedInk{0.45f, 0.47f, 0.5f, 1};
constexpr engine::Color kLevelInk{0.36f, 0.42f, 0.46f, 1};
constexpr float kTitleSize = 40;
constexpr float kRepresentSize = 31;

// The mark is left out of hit testing, so it does not take a tap meant for the row beneath it.
engine::SceneObject& Mark(engine::SceneObject& row, const char* name, engine::Vec2 at,
                          UI::ProfileMark mark) {
    engine::SceneObject& o = Parts::Box(row, name, at, {76, 76});
    o.AddComponent<engine::UiImage>(UI::MarkSprite(mark)).SetHitTestable(false);
    return o;
}
}  // namespace

// One event serves all rows and is created on first use. It carries no argument, so a listener has
// to ask the model which title is selected.
engine::Event<>& ProfileItem::OnChange() {
    static engine::Event<> event;
    return event;
}

void ProfileItem::Build(engine::Vec2 size) {
    engine::SceneObject& row = Object();
    row.Transform().SetSizeDelta(size);
    imgbackGround = Parts::Plate(row, colorEven).Handle<engine::UiImage>();
    // Keeps 36 free on the left and 154 on the right for the mark. In a row 900 wide the text is
    // 710 wide and centred at -59, so it runs from -414 to 296, while the mark covers 340 to 416.
    const float textWidth = size.x - 190;
    const float textX = -size.x / 2 + 36 + textWidth / 2;
    auto& title =
        Parts::Label(row, "TxtTitle", {textX, 18}, {textWidth, 80}, kTitleSize, Parts::kInk);
    title.SetAlignment(engine::TextAlignH::Left, engine::TextAlignV::Middle);
    txtTitle = title.Handle<engine::Text>();
    auto& level = Parts::Label(row, "TxtLevel", {textX, -40}, {textWidth, 40}, 30, kLevelInk);
    level.SetAlignment(engine::TextAlignH::Left, engine::TextAlignV::Middle);
    txtLevel = level.Handle<engine::Text>();
    const engine::Vec2 markAt{size.x / 2 - 72, 0};
    On = Mark(row, "On", markAt, UI::ProfileMark::On).Handle();
    Off = Mark(row, "Off", markAt, UI::ProfileMark::Off).Handle();
    obLock = Mark(row, "Lock", markAt, UI::ProfileMark::Lock).Handle();
    auto& click = row.AddComponent<engine::Clickable>();
    engine::Ref<ProfileItem> self = Handle<ProfileItem>();
    click.OnClick.Subscribe([self](const engine::PointerData&) {
        if (ProfileItem* item = self.Get())
            item->SelectType();
    });
}

// The callbacks must be stored before UpdateTitle, because a selected row calls OnAutoSelected
// from within it. Index 0 gets the even colour, index 1 the odd one.
void ProfileItem::OnInitProfileItem(const Config::TitleUnit& _unit, bool _isSelected,
                                    Callback _Onselected, Callback _OnAutoSelected, int level,
                                    int _index, bool isActive) {
    index = _index;
    imgbackGround->SetColor(index % 2 == 1 ? colorOdd : colorEven);
    OnSelected = std::move(_Onselected);
    OnAutoSelected = std::move(_OnAutoSelected);
    UpdateTitle(_unit, _isSelected, level, _index, isActive);
}

void ProfileItem::UpdateTitle(const Config::TitleUnit& _unit, bool _isSelected, int level,
                              int _index, bool isActive) {
    unit = _unit;
    index = _index;
    isSelected = _isSelected;
    txtTitle->SetText(Parts::TitleName(unit));
    // ShowLock changes the size and colour of the title, so both are reset here in case the row
    // was locked before.
    txtTitle->SetFontSize(kTitleSize);
    txtTitle->SetColor(Parts::kInk);
    txtLevel->SetText(Parts::Localised("Profile_GetLevel", "Level") + " " +
                      std::to_string(unit.levelUnLock));
    // The lock is tested first and wins over the selection. A title for level 5 is locked at level
    // 4, even if passed as selected, and open at level 5.
    if (level < unit.levelUnLock)
        ShowLock();
    else if (isSelected)
        ShowSelect();
    else
        ShowDeSelect();
    Object().SetActive(isActive);
}

void ProfileItem::ShowMarks(bool on, bool off, bool lock) {
    On->SetActive(on);
    Off->SetActive(off);
    obLock->SetActive(lock);
}

void ProfileItem::ShowLock() {
    locked_ = true;
    isSelected = false;
    txtTitle->SetText(Parts::TitleRepresent(unit));
    txtTitle->SetFontSize(kRepresentSize);
    txtTitle->SetColor(kLockedInk);
    ShowMarks(false, false, true);
}

// The model is updated first, so OnAutoSelected and the OnChange listeners already find the new
// title there. A listener that called UpdateTitle on the selected row would come back here.
void ProfileItem::ShowSelect() {
    locked_ = false;
    MVC::GameModel::Instance().SelectTitle(index);
    isSelected = true;
    ShowMarks(true, false, false);
    if (OnAutoSelected)
        OnAutoSelected(*this);
    OnChange().Raise();
}

void ProfileItem::ShowDeSelect() {
    locked_ = false;
    isSelected = false;
    ShowMarks(false, true, false);
}

void ProfileItem::DeselectType() {
    if (!isSelected)
        ShowDeSelect();
}

void ProfileItem::SelectType() {
    // A title the player has not reached yet cannot be chosen: the row shows how to earn it.
    if (locked_)
        return;
    // Tapping the title already in use makes no sound, but the steps below still run.
    if (!isSelected)
        if (auto* sound = Sound::SoundManager::Instance())
            sound->PlaySoundFx(Sound::TypeSound::sfx_button_click);
    // Runs before ShowSelect, so the callback still sees this row's previous isSelected and the
    // model's previous title.
    if (OnSelected)
        OnSelected(*this);
    Services::TrackingLog::Instance().SendEvent("ui_action_Title",
                                                {"action_title_pick", std::to_string(index)});
    ShowSelect();
    // The choice is written with the profile now, not only at the next pause.
    MVC::GameModel::Instance().SaveProfileUser(false);
}

// This and the readers below return an empty or false result, or a default colour, for a row that
// has not been built.
std::string ProfileItem::TitleText() const {
    return txtTitle ? txtTitle->GetText() : std::string();
}
std::string ProfileItem::LevelText() const {
    return txtLevel ? txtLevel->GetText() : std::string();
}
bool ProfileItem::IsOnShown() const {
    return On && On->ActiveSelf();
}
bool ProfileItem::IsOffShown() const {
    return Off && Off->ActiveSelf();
}
bool ProfileItem::IsLockShown() const {
    return obLock && obLock->ActiveSelf();
}
engine::Color ProfileItem::Background() const {
    return imgbackGround ? imgbackGround->GetColor() : engine::Color{};
}

}  // namespace Morvik::Spider::Titles
