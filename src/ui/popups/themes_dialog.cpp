/*
 * Builds the theme picker once from a template, lays it out again when the screen turns and
 * refreshes it at each opening. Build makes the panel, pager and buttons, and InitList fills the
 * pages with previews whose position in previews_ is the theme's index; the toggle group, the new
 * marks and the query methods share that index. Taps travel from a preview's toggle through the
 * group to listToggleClickAction, which asks GameController to select the theme. Opening sends the
 * current theme through the same group, flagged as no tap.
 */
#include "ui/popups/themes_dialog.h"

#include <algorithm>
#include <map>

#include "config/config_manager.h"
#include "config/remote_config.h"
#include "controller/game_controller.h"
#include "engine/delayed_call.h"
#include "engine/graphics.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/widgets.h"
#include "model/game_model.h"
#include "services/tracking_log.h"
#include "ui/h_toggle.h"
#include "ui/h_toggle_group.h"
#include "ui/popup_manager.h"
#include "ui/popups/popup_parts.h"
#include "ui/sound_manager.h"
#include "ui/x_button.h"

namespace Morvik::Spider::Popup {

namespace {

// A preview: the icon (3:4, as the generated previews are), its selection frame and its name.
constexpr engine::Vec2 kIconSize{210, 280};
constexpr engine::Vec2 kFrameSize{236, 306};
constexpr engine::Vec2 kCellSize{270, 370};
// Distances between cell centres, not gaps: 300 against a 270 wide cell leaves 30 between columns,
// 390 against 370 leaves 20 between rows.
constexpr float kCellStepX = 300;
constexpr float kCellStepY = 390;

// The pager clips, so it has to hold a whole page of cells: portrait needs 300 + 270 = 570 by 390
// + 370 = 760 within 640 by 790, landscape 3 * 300 + 270 = 1170 by 370 within 1220 by 400. If a
// cell size or step changes, these must follow.
constexpr engine::Vec2 kPortraitPanel{940, 1230};
constexpr engine::Vec2 kPortraitPager{640, 790};
constexpr engine::Vec2 kLandscapePanel{1500, 800};
constexpr engine::Vec2 kLandscapePager{1220, 400};

constexpr engine::Color kFrameColor = Parts::kGreen;
constexpr engine::Color kNewMarkColor{0.86f, 0.2f, 0.24f, 1};
constexpr engine::Color kPageMarkOff{0.75f, 0.77f, 0.74f, 1};
constexpr engine::Color kNoIconColor{0.32f, 0.36f, 0.4f, 1};

const Config::ThemeConfig& Themes() {
    return Config::ConfigManager::Instance().ThemeConfigv2;
}

// The key is made from the index, such as Theme_Name_3, with the configured Name as the fallback.
// The index must not be negative, as the upper end alone is tested.
std::string ThemeName(int index) {
    const auto& items = Themes().ThemeItems;
    const std::string fallback = index < static_cast<int>(items.size())
                                     ? items[static_cast<std::size_t>(index)].Name
                                     : std::string();
    return Parts::Localised("Theme_Name_" + std::to_string(index), fallback);
}

}  // namespace

// With 3 icons the last index is 2, so variant 5 gives 2 and variant -1 gives 0, both logged. With
// no icons the result can still be 0, so InitList tests it against the list again before use.
int Theme0IconIndex(int variant, int iconCount) {
    const int last = std::max(0, iconCount - 1);
    if (variant < 0 || variant > last) {
        const int shown = std::clamp(variant, 0, last);
        engine::Log::Warning("ThemesDialog: card-back variant " + std::to_string(variant) +
                             " is not one of theme 0's " + std::to_string(iconCount) +
                             " icons; icon " + std::to_string(shown) + " is shown");
        return shown;
    }
    return variant;
}

std::optional<engine::Sprite> ThemeIconSprite(const std::string& path) {
    // Kept for the run: the dialog is built once, but a test may empty the texture store, so a
    // kept picture that has gone is read again.
    static std::map<std::string, engine::TextureId> loaded;
    // Paths that could not be read are remembered, so later calls neither read nor log them again
    // during this run.
    static std::map<std::string, bool> failed;
    auto it = loaded.find(path);
    if (it == loaded.end() || engine::TextureStore::Get(it->second) == nullptr) {
        if (failed[path])
            return std::nullopt;
        std::optional<engine::ImageData> image = engine::Image::LoadResource(path);
        if (!image || image->width <= 0 || image->height <= 0) {
            engine::Log::Warning("ThemesDialog: the preview icon \"" + path +
                                 "\" cannot be read; the theme is shown without it");
            failed[path] = true;
            return std::nullopt;
        }
        // insert_or_assign covers both a path read for the first time and one whose old texture id
        // no longer leads to a picture.
        it = loaded.insert_or_assign(path, engine::TextureStore::Create(std::move(*image))).first;
    }
    const engine::ImageData* pixels = engine::TextureStore::Get(it->second);
    engine::Sprite sprite;
    sprite.texture = it->second;
    sprite.rect = {0, 0, pixels->width, pixels->height};
    sprite.name = path;
    return sprite;
}

// The type set here must stay the one OnBntCloseClick hands to the popup manager, or closing would
// name a different popup. Build runs last because it needs the component already attached to the
// root.
engine::Template ThemesDialog::MakeTemplate() {
    return {"Popup_Theme", [](engine::SceneObject& root) {
                root.Transform().StretchToParent();
                root.AddComponent<engine::OpacityGroup>();
                auto& popup = root.AddComponent<ThemesDialog>();
                popup.popupType = PopupType::Popup_Theme;
                popup.AnimDissapear = TypeAnim::FadeOut;
                popup.Build();
            }};
}

void ThemesDialog::Build() {
    engine::SceneObject& root = Object();
    engine::Scene& scene = root.GetScene();
    // Listeners capture this handle rather than a raw pointer, so one that fires after the dialog
    // is destroyed finds nothing and returns.
    engine::Ref<ThemesDialog> self = Handle<ThemesDialog>();

    // A tap beside the panel closes the dialog, as the close button does.
    Parts::Backdrop(root).Object().AddComponent<UI::XButton>().AddOnClicked([self](UI::XButton&) {
        if (ThemesDialog* d = self.Get())
            d->OnBntCloseClick();
    });
    engine::SceneObject& panel = Parts::Box(root, "Panel", {0, 0}, kPortraitPanel);
    Parts::Plate(panel, Parts::kPanel);
    panel.AddComponent<UI::XButton>();  // a tap on the panel itself does nothing
    panel_ = panel.Handle();
    title_ =
        Parts::Label(panel, "TxtTitle", {0, 0}, {800, 100}, 60, Parts::kInk).Handle<engine::Text>();

    // The pager: a clipped viewport (with a see-through picture the pointer can land on for a
    // swipe) whose content holds the pages side by side.
    engine::SceneObject& viewport = Parts::Box(panel, "Pager", {0, 0}, kPortraitPager);
    viewport.AddComponent<engine::UiImage>().SetColor(engine::Color::Clear());
    auto& pager = viewport.AddComponent<engine::PagedScroller>();
    engine::SceneObject& content = scene.CreateObject("ThemePageContent", &viewport);
    pager.SetContent(content);
    viewport_ = viewport.Handle();
    pager_ = pager.Handle<engine::PagedScroller>();
    ThemePageContent = content.Handle();

    // The group reports a preview by its place in the list given to SetToggles, which InitList
    // keeps equal to the theme index.
    auto& group = panel.AddComponent<UI::HToggleGroup>();
    group.ToggleClickAction = [self](int index, bool isActionClick) {
        if (ThemesDialog* d = self.Get())
            d->listToggleClickAction(index, isActionClick);
    };
    ListThemesTogglesGroup = group.Handle<UI::HToggleGroup>();

    // Arrows beside the pager turn one page (each hidden at its end), for a mouse.
    auto arrow = [&](const char* name, const char* label) -> engine::Clickable& {
        engine::SceneObject& o = Parts::Box(panel, name, {0, 0}, {90, 150});
        Parts::Plate(o, Parts::kBlue);
        Parts::Label(o, "Label", {0, 0}, {90, 150}, 56, engine::Color::White()).SetText(label);
        return o.AddComponent<engine::Clickable>();
    };
    engine::Clickable& previous = arrow("BtnPrevious", "<");
    engine::Clickable& next = arrow("BtnNext", ">");
    btnPrevious_ = previous.Object().Handle();
    btnNext_ = next.Object().Handle();

    pageMarks_ = Parts::Box(panel, "PageMarks", {0, 0}, {400, 30}).Handle();
    pager.OnPageChanging.Subscribe([self](int page) {
        if (ThemesDialog* d = self.Get())
            d->RefreshPageMarks(page);
    });

    auto& close = Parts::Button(panel, "BtnClose", {0, 0}, {360, 110}, Parts::kGrey);
    close.RemoveAllListeners();
    close.AddOnClicked([self](UI::XButton&) {
        if (ThemesDialog* d = self.Get())
            d->OnBntCloseClick();
    });
    btnClose = close.Handle<UI::XButton>();

    // InitList uses themeConfig, the page content, the pager, the group and the mark holder, so
    // all are set by now. PlacePreviews comes after it because it moves the cells InitList made.
    themeConfig = &Themes();
    InitList();
    pager.SetArrows(&previous, &next);
    PlacePreviews(scene.GetScreen().IsPortrait());
}

engine::SceneObject& ThemesDialog::MakePage(int page) {
    engine::SceneObject& o = ThemePageContent->GetScene().CreateObject(
        "ThemePage" + std::to_string(page), ThemePageContent.Get());
    pager_->AddPage(o);
    pages_.push_back(o.Handle());
    return o;
}

// The cell starts at the page's centre and gets its slot from PlacePreviews. The frame is made
// before the icon so that it lies behind it and shows as a border 13 wide ((236 - 210) / 2). The
// labels get their text later, from RefreshTexts.
ThemesDialog::ThemePreview ThemesDialog::MakePreview(engine::SceneObject& page,
                                                     const std::string& icon) {
    ThemePreview preview;
    engine::SceneObject& cell = Parts::Box(page, "Theme", {0, 0}, kCellSize);
    // A see-through picture the tap lands on; the button relays it to the toggle.
    cell.AddComponent<engine::UiImage>().SetColor(engine::Color::Clear());
    cell.AddComponent<UI::XButton>();
    preview.root = cell.Handle();
    preview.icon = icon;

    engine::SceneObject& frame = Parts::Box(cell, "Selected", {0, 28}, kFrameSize);
    Parts::Plate(frame, kFrameColor).SetHitTestable(false);
    engine::SceneObject& picture = Parts::Box(cell, "Icon", {0, 28}, kIconSize);
    auto& image = picture.AddComponent<engine::UiImage>();
    image.SetHitTestable(false);
    if (std::optional<engine::Sprite> sprite = ThemeIconSprite(icon)) {
        image.SetSprite(std::move(*sprite));
    } else {
        // Without a picture the icon area becomes a plain coloured block, and the path is cleared
        // so that IconShown reports none.
        image.SetColor(kNoIconColor);
        preview.icon.clear();
    }
    preview.name = Parts::Label(cell, "TxtName", {0, -155}, {kCellSize.x, 56}, 34, Parts::kInk)
                       .Handle<engine::Text>();

    // The new-theme mark: a badge over the icon's top right corner, drawn last.
    engine::SceneObject& mark = Parts::Box(cell, "NewMark", {78, 160}, {110, 50});
    Parts::Plate(mark, kNewMarkColor).SetHitTestable(false);
    preview.newMarkText = Parts::Label(mark, "Text", {0, 0}, {110, 50}, 28, engine::Color::White())
                              .Handle<engine::Text>();
    preview.newMark = mark.Handle();

    auto& toggle = cell.AddComponent<UI::HToggle>();
    UI::HToggle::Parts parts;
    parts.onGo = &frame;
    toggle.SetParts(parts);
    toggle.ChangeStatus(false);
    preview.toggle = toggle.Handle<UI::HToggle>();
    return preview;
}

// Meant for a single run from Build: it appends to previews_ and pageMarkImages_ and clears
// neither, so a second run would double the list.
void ThemesDialog::InitList() {
    const auto& items = themeConfig->ThemeItems;
    const std::vector<int> seen = MVC::GameController::Instance().ListThemeSeen();
    std::vector<UI::HToggle*> toggles;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        // A new page starts at themes 0, 4, 8 and so on; 9 themes make 3 pages, the last with one
        // preview.
        if (i % kThemesPerPage == 0)
            go1 = &MakePage(i / kThemesPerPage);
        const auto& icons = items[static_cast<std::size_t>(i)].SmallIcon;
        std::size_t k = 0;
        if (i == 0) {
            k = static_cast<std::size_t>(
                Theme0IconIndex(Config::RemoteConfig::Instance().first_theme0_cardback(),
                                static_cast<int>(icons.size())));
        }
        const std::string icon = k < icons.size() ? icons[k] : std::string();
        previews_.push_back(MakePreview(*go1, icon));
        toggles.push_back(previews_.back().toggle.Get());
        // Has to follow the push_back, since HideNewMark ignores an index that is not yet in
        // previews_.
        if (std::find(seen.begin(), seen.end(), i) != seen.end())
            HideNewMark(i);
    }
    go1 = nullptr;
    ListThemesTogglesGroup->SetToggles(std::move(toggles));

    // One mark per page under the pager.
    const int pages = PageCount();
    for (int p = 0; p < pages; ++p) {
        // Centres the marks, 44 apart: 3 pages give -44, 0 and 44, 2 pages give -22 and 22.
        const float x = (static_cast<float>(p) - static_cast<float>(pages - 1) / 2.0f) * 44;
        engine::SceneObject& dot = Parts::Box(*pageMarks_, "PageMark", {x, 0}, {26, 26});
        auto& plate = Parts::Plate(dot, kPageMarkOff);
        plate.SetHitTestable(false);
        pageMarkImages_.push_back(plate.Handle<engine::UiImage>());
    }
    pageMarks_->SetActive(pages > 1);
    RefreshPageMarks(0);
}

// Heights are measured down from top, half the panel's height. In portrait top is 615: the title
// lands at 530, the pager at 615 - 165 - 395 = 55, the marks at 55 - 395 - 40 = -380 and the close
// button at -525. In landscape top is 400 and the pager comes to 400 - 145 - 200 = 55 again.
void ThemesDialog::PlacePreviews(bool portrait) {
    placedPortrait_ = portrait;
    // Portrait: two rows of two; landscape: one row of four, on a wider, lower panel.
    const engine::Vec2 panel = portrait ? kPortraitPanel : kLandscapePanel;
    const engine::Vec2 pager = portrait ? kPortraitPager : kLandscapePager;
    panel_->Transform().SetSizeDelta(panel);
    const float top = panel.y / 2;
    title_->Object().Transform().SetAnchoredPosition({0, top - 85});
    const float pagerY = top - (portrait ? 165 : 145) - pager.y / 2;
    viewport_->Transform().SetSizeDelta(pager);
    viewport_->Transform().SetAnchoredPosition({0, pagerY});
    const float arrowX = pager.x / 2 + 70;
    btnPrevious_->Transform().SetAnchoredPosition({-arrowX, pagerY});
    btnNext_->Transform().SetAnchoredPosition({arrowX, pagerY});
    const float marksY = pagerY - pager.y / 2 - 40;
    pageMarks_->Transform().SetAnchoredPosition({0, marksY});
    btnClose->Object().Transform().SetAnchoredPosition({0, -top + 90});
    for (std::size_t i = 0; i < previews_.size(); ++i) {
        // The slot restarts on each page: theme 6 has slot 2, which in portrait is the lower left
        // cell at (-150, -195) and in landscape the third of four, at x = 150.
        const int slot = static_cast<int>(i) % kThemesPerPage;
        engine::Vec2 at;
        if (portrait) {
            at = {(static_cast<float>(slot % 2) - 0.5f) * kCellStepX,
                  (0.5f - static_cast<float>(slot / 2)) * kCellStepY};
        } else {
            at = {(static_cast<float>(slot) - 1.5f) * kCellStepX, 0};
        }
        if (engine::SceneObject* cell = previews_[i].root.Get())
            cell->Transform().SetAnchoredPosition(at);
    }
}

// placedPortrait_ is an optional, and an empty one differs from both true and false, so a dialog
// not yet laid out is placed too. After that the layout runs only when the orientation changes.
void ThemesDialog::OnCustomUpdate() {
    const bool portrait = GetScene().GetScreen().IsPortrait();
    if (placedPortrait_ != portrait)
        PlacePreviews(portrait);
}

void ThemesDialog::RefreshTexts() {
    title_->SetText(Parts::Localised("Label_Themes", "Themes"));
    btnClose->SetText(Parts::Localised("Label_Close", "Close"));
    const std::string fresh = Parts::Localised("Label_NewTheme", "New");
    for (std::size_t i = 0; i < previews_.size(); ++i) {
        if (engine::Text* name = previews_[i].name.Get())
            name->SetText(ThemeName(static_cast<int>(i)));
        if (engine::Text* text = previews_[i].newMarkText.Get())
            text->SetText(fresh);
    }
}

// Recolours the whole row, so the previous page needs no tracking; a page outside the range leaves
// all marks off.
void ThemesDialog::RefreshPageMarks(int page) {
    for (std::size_t p = 0; p < pageMarkImages_.size(); ++p)
        if (engine::UiImage* image = pageMarkImages_[p].Get())
            image->SetColor(static_cast<int>(p) == page ? Parts::kGreen : kPageMarkOff);
}

void ThemesDialog::OnCustomShow(const std::vector<std::any>& /*data*/) {
    MVC::GameModel& model = MVC::GameModel::Instance();
    const int selected = model.IdThemeSelected;
    // The theme in use counts as seen: the player is looking at it. Without this a player who
    // never tapped the theme they started with could never clear the HUD's marker, since
    // tapping the selected preview again does nothing.
    if (selected >= 0 && selected < ThemeCount())
        model.SelectTheme(selected);
    else
        engine::Log::Warning("ThemesDialog: the selected theme " + std::to_string(selected) +
                             " is not one of the " + std::to_string(ThemeCount()) + " themes");
    // Themes seen elsewhere (a profile restored from the cloud) lose their marks too.
    for (int id : model.ListThemeSeen)
        HideNewMark(id);
    RefreshTexts();
    // Called directly so that a screen turned since the last opening is laid out before the fade
    // starts.
    OnCustomUpdate();
    FadeIn(kFadeInSeconds);
    if (selected >= 0 && selected < ThemeCount())
        ListThemesTogglesGroup->ToggleClick(selected, false, true);
    // The pager places its pages during the frame; its page is set once they are in place.
    engine::Ref<ThemesDialog> self = Handle<ThemesDialog>();
    // The call runs after this function has returned, hence the copied index and the handle. Theme
    // 5 leads to page 5 / 4 = 1.
    GetScene().Delayed().Call(
        [self, selected] {
            ThemesDialog* d = self.Get();
            if (d == nullptr || selected < 0 || selected >= d->ThemeCount())
                return;
            const int page = selected / kThemesPerPage;
            if (d->pager_->CurrentPage() != page)
                d->pager_->GoToPage(page, false);
            // Needed even when GoToPage was skipped, as the marks would otherwise rely on a page
            // change that did not happen.
            d->RefreshPageMarks(d->pager_->CurrentPage());
        },
        0);
}

void ThemesDialog::OnCustomHide() {
    MVC::GameController::Instance().NotifyOnRenewNotifyTheme();
}

// Reached both by taps and by opening. A tap also plays the sound, turns to the preview's page,
// logs the pick and requests the theme; the new mark goes in either case.
void ThemesDialog::listToggleClickAction(int index, bool isActionClick) {
    if (isActionClick) {
        if (auto* sound = Sound::SoundManager::Instance())
            sound->PlaySoundFx(Sound::TypeSound::tap);
        const int page = index / kThemesPerPage;
        if (pager_->CurrentPage() != page)
            pager_->GoToPage(page);
        Services::TrackingLog::Instance().SendEvent("ui_action_theme",
                                                    {"theme_pick", std::to_string(index)});
        MVC::GameController::Instance().RequestSelectThemes(index);
    }
    HideNewMark(index);
}

void ThemesDialog::OnBntCloseClick() {
    // Named, so only this dialog closes even if something was opened over it.
    if (PopupManager* manager = PopupManager::Instance())
        (void)manager->HidePopup(PopupType::Popup_Theme, true);
}

// Ids come from the lists of seen themes as well as from taps, so one without a preview is
// ignored. The mark is made inactive, not destroyed, and nothing in this dialog turns it on again.
void ThemesDialog::HideNewMark(int index) {
    if (index < 0 || index >= ThemeCount())
        return;
    if (engine::SceneObject* mark = previews_[static_cast<std::size_t>(index)].newMark.Get())
        mark->SetActive(false);
}

// The callback is taken off first, so no toggle report reaches the dialog while the base class
// tears it down.
void ThemesDialog::OnDestroyed() {
    if (UI::HToggleGroup* group = ListThemesTogglesGroup.Get())
        group->ToggleClickAction = nullptr;
    PopupBase::OnDestroyed();
}

int ThemesDialog::PageCount() const {
    return pager_ ? pager_->PageCount() : 0;
}

int ThemesDialog::CurrentPage() const {
    return pager_ ? pager_->CurrentPage() : 0;
}

engine::SceneObject* ThemesDialog::Preview(int index) const {
    if (index < 0 || index >= ThemeCount())
        return nullptr;
    return previews_[static_cast<std::size_t>(index)].root.Get();
}

bool ThemesDialog::IsNewMarkShown(int index) const {
    if (index < 0 || index >= ThemeCount())
        return false;
    const engine::SceneObject* mark = previews_[static_cast<std::size_t>(index)].newMark.Get();
    return mark != nullptr && mark->ActiveSelf();
}

// The toggle holds the selected state; the dialog keeps no copy that could drift from it.
bool ThemesDialog::IsPreviewSelected(int index) const {
    if (index < 0 || index >= ThemeCount())
        return false;
    const UI::HToggle* toggle = previews_[static_cast<std::size_t>(index)].toggle.Get();
    return toggle != nullptr && toggle->IsOn();
}

std::string ThemesDialog::IconShown(int index) const {
    if (index < 0 || index >= ThemeCount())
        return {};
    return previews_[static_cast<std::size_t>(index)].icon;
}

// Reads the label itself, which RefreshTexts fills, so the name is there only from the first
// opening on.
std::string ThemesDialog::NameShown(int index) const {
    if (index < 0 || index >= ThemeCount())
        return {};
    const engine::Text* name = previews_[static_cast<std::size_t>(index)].name.Get();
    return name != nullptr ? name->GetText() : std::string();
}

}  // namespace Morvik::Spider::Popup
