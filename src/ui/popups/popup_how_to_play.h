#pragma once
// PopupHowToPlay: the guide pages, one text per page with a row of page marks, paged with the
// arrow buttons (or a swipe, which lands on the next or previous page). The page stays where the
// player left it between showings; the pages seen during one showing are remembered.
#include <any>
#include <vector>

#include "engine/ref.h"
#include "engine/scene.h"
#include "ui/popup_base.h"

namespace engine {
class Text;
class UiImage;
}  // namespace engine
namespace Morvik::Spider::UI {
class XButton;
}

namespace Morvik::Spider::Popup {

class PopupHowToPlay final : public PopupBase {
  public:
    static constexpr int kPageCount = 6;

    [[nodiscard]] static engine::Template MakeTemplate();

    void OnCustomShow(const std::vector<std::any>& data) override;
    void OnCustomHide() override {}
    // Shows page `page` (kept within the pages) and records it as seen.
    void ShowPage(int page);
    void OnPageChange();
    void RenewSelected(int indexSelected);
    void Close();

    [[nodiscard]] int Page() const { return indexScreen; }
    [[nodiscard]] const std::vector<int>& SeenPages() const { return listStep; }
    [[nodiscard]] UI::XButton* NextButton() const { return btnNext_.Get(); }
    [[nodiscard]] UI::XButton* PreviousButton() const { return btnPrevious_.Get(); }
    [[nodiscard]] UI::XButton* CloseButton() const { return btnClose.Get(); }
    [[nodiscard]] std::string GuideText() const;

  private:
    void Build();

    engine::Ref<UI::XButton> btnClose, btnNext_, btnPrevious_;
    std::vector<engine::Ref<engine::UiImage>> arrImgSelected;
    engine::Ref<engine::Text> txtGuide, txtTitle_;
    std::vector<int> listStep;
    int indexScreen = 0;
    int pagerPage_ = 0;  // the page the pager has settled on
};

}  // namespace Morvik::Spider::Popup
