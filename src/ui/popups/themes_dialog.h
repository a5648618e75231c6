#pragma once
// ThemesDialog: every theme as a preview (its icon and its name), four to a page on a
// horizontal pager. A tap applies the theme at once (the board behind reloads its pictures);
// there is nothing to confirm. Themes the player has never picked carry a "new" mark.
//
// The previews are built once, when the dialog is first made, from the theme configuration;
// later openings reuse them. Opening selects the current theme's preview without counting it
// as a pick, shows its page and records the current theme as seen (so the HUD's marker can
// clear once every other theme has been tapped). Closing asks the HUD to refresh that marker.
//
// Theme 0 has one icon per card-back variant; the remote value first_theme0_cardback picks
// which, kept within the icons it has.
#include <any>
#include <optional>
#include <string>
#include <vector>

#include "engine/ref.h"
#include "engine/scene.h"
#include "engine/texture_store.h"
#include "ui/popup_base.h"

namespace engine {
class PagedScroller;
class SceneObject;
class Text;
class UiImage;
}  // namespace engine
namespace Morvik::Spider::Config {
class ThemeConfig;
}
namespace Morvik::Spider::UI {
class HToggle;
class HToggleGroup;
class XButton;
}  // namespace Morvik::Spider::UI

namespace Morvik::Spider::Popup {

// The icon theme 0 shows for the card-back variant `variant` when it has `iconCount` icons:
// the variant kept within 0..iconCount-1 (a value outside is logged).
[[nodiscard]] int Theme0IconIndex(int variant, int iconCount);

// A preview picture by its built-in resource path ("themes/0/preview.png"), read once and kept;
// nothing (logged once) when it cannot be read.
[[nodiscard]] std::optional<engine::Sprite> ThemeIconSprite(const std::string& path);

class ThemesDialog final : public PopupBase {
  public:
    static constexpr int kThemesPerPage = 4;

    [[nodiscard]] static engine::Template MakeTemplate();

    void OnCustomShow(const std::vector<std::any>& data) override;
    void OnCustomHide() override;
    void OnCustomUpdate() override;

    void InitList();
    // Told by the toggle group: the preview at `index` was selected, by a tap or by opening.
    void listToggleClickAction(int index, bool isActionClick);
    void OnBntCloseClick();

    [[nodiscard]] int ThemeCount() const { return static_cast<int>(previews_.size()); }
    [[nodiscard]] int PageCount() const;
    [[nodiscard]] int CurrentPage() const;
    [[nodiscard]] engine::SceneObject* Preview(int index) const;
    [[nodiscard]] bool IsNewMarkShown(int index) const;
    [[nodiscard]] bool IsPreviewSelected(int index) const;
    // The icon path the preview shows (empty for one without a picture).
    [[nodiscard]] std::string IconShown(int index) const;
    [[nodiscard]] std::string NameShown(int index) const;
    [[nodiscard]] UI::XButton* CloseButton() const { return btnClose.Get(); }
    [[nodiscard]] engine::PagedScroller* Pager() const { return pager_.Get(); }

  protected:
    void OnDestroyed() override;

  private:
    struct ThemePreview {
        engine::Ref<engine::SceneObject> root;
        engine::Ref<engine::SceneObject> newMark;
        engine::Ref<engine::Text> name;
        engine::Ref<engine::Text> newMarkText;
        engine::Ref<UI::HToggle> toggle;
        std::string icon;
    };

    void Build();
    // One page under the pager's content (ThemePageTemplate).
    engine::SceneObject& MakePage(int page);
    // One preview under `page` (ThemeTemplate).
    ThemePreview MakePreview(engine::SceneObject& page, const std::string& icon);
    void PlacePreviews(bool portrait);
    void RefreshTexts();
    void RefreshPageMarks(int page);
    void HideNewMark(int index);

    engine::Ref<UI::HToggleGroup> ListThemesTogglesGroup;
    engine::Ref<engine::SceneObject> ThemePageContent;
    engine::Ref<engine::PagedScroller> pager_;
    engine::Ref<UI::XButton> btnClose;
    engine::Ref<engine::SceneObject> panel_, viewport_, pageMarks_;
    engine::Ref<engine::SceneObject> btnPrevious_, btnNext_;
    engine::Ref<engine::Text> title_;
    std::vector<engine::Ref<engine::UiImage>> pageMarkImages_;
    std::vector<engine::Ref<engine::SceneObject>> pages_;
    std::vector<ThemePreview> previews_;
    const Config::ThemeConfig* themeConfig = nullptr;
    engine::SceneObject* go1 = nullptr;  // the page being filled while the list is built
    std::optional<bool> placedPortrait_;
};

}  // namespace Morvik::Spider::Popup
