#pragma once
// PopupDailyChallenge: the daily challenge calendar. Two month grids on a two-page pager, the
// previous month on page 0 and the current month on page 1, every day marked solved, unsolved,
// not yet available or outside the month. The selected day's status, its crown and a play
// button ("play" for an unsolved day, "redeal" for a solved one) sit in the board beside the
// grid, with the player's all-time number of solved days.
//
// It opens on the page with the newest playable unsolved day (the current month first), with
// that day selected; a page without one selects its last available day. Playing a day asks the
// controller to load it; once the deal is in, the calendar and the menu beneath it close.
//
// Its data: data[0], the two months on offer (std::vector<Data::DataChallengeMonthRef>); when
// missing or short the model's own list is used.
#include <any>
#include <array>
#include <vector>

#include "engine/event.h"
#include "engine/ref.h"
#include "engine/scene.h"
#include "engine/texture_store.h"
#include "model/data_challenge_year.h"
#include "model/date_time.h"
#include "ui/popup_base.h"

namespace engine {
class PagedScroller;
class SceneObject;
class Text;
class UiImage;
}  // namespace engine
namespace Morvik::Spider::UI {
class XButton;
}

namespace Morvik::Spider::Popup {

class DatePicker;

class PopupDailyChallenge final : public PopupBase {
  public:
    // The arrows at the end of the pager.
    static constexpr engine::Color kBntOffColor{1, 1, 1, 0.3f};

    [[nodiscard]] static engine::Template MakeTemplate();

    void OnCustomShow(const std::vector<std::any>& data) override;
    void OnCustomHide() override;
    void OnCustomUpdate() override;
    void OnClose();
    void InitData();
    void OnUnlockDailyChallenge(const Utils::DateTime& date);
    // A day selected on page `page` (by a tap or by the page's own choice).
    void OnSelectDate(int page, const Utils::DateTime& date);
    void CheckDateSelect();
    // After the pager has settled on `page`.
    void OnPageChange(int page);
    [[nodiscard]] static std::string datetimeToString(const Utils::DateTime& date);
    void OnPortraitChange();
    void OnLandscapeChange();

    // What a player sees, for tests.
    [[nodiscard]] DatePicker* Picker(int page) const;
    [[nodiscard]] engine::PagedScroller* Pager() const { return scrollSnap.Get(); }
    [[nodiscard]] int CurrentPage() const;
    [[nodiscard]] UI::XButton* PlayButton() const { return btnPlay.Get(); }
    [[nodiscard]] UI::XButton* BackButton() const { return btnBack.Get(); }
    [[nodiscard]] UI::XButton* LeftArrow() const { return btnLeft_.Get(); }
    [[nodiscard]] UI::XButton* RightArrow() const { return btnRight_.Get(); }
    [[nodiscard]] engine::UiImage* LeftArrowImage() const { return imgBtnLeft.Get(); }
    [[nodiscard]] engine::UiImage* RightArrowImage() const { return imgBtnRight.Get(); }
    [[nodiscard]] std::string MonthText() const;
    [[nodiscard]] std::string ShortMonthText() const;
    [[nodiscard]] std::string StatusText() const;
    [[nodiscard]] std::string AllTimeSolvedText() const;
    [[nodiscard]] bool ShowsSolvedCrown() const { return crownSolved_; }
    [[nodiscard]] const Utils::DateTime& SelectedDate() const { return _dateTimeSelected; }
    [[nodiscard]] const std::vector<Data::DataChallengeMonthRef>& Months() const {
        return listDataChallenge;
    }
    [[nodiscard]] bool IsPortraitLayout() const { return layout_ == 1; }

  private:
    void Build();
    void BuildHeader(engine::SceneObject& bg);
    void BuildPager(engine::SceneObject& bg);
    void BuildBoard(engine::SceneObject& bg);
    void RefreshTexts();
    void ReadMonths(const std::vector<std::any>& data);
    void SetMonthName(int page);
    void SetArrows(int page);
    void PlayClick(bool solved);
    void ApplyLayout(bool portrait);
    // A date the controller handed back for a page, in that page's year (the controller
    // compares month numbers only).
    [[nodiscard]] Utils::DateTime OnPage(int page, const Utils::DateTime& date) const;
    [[nodiscard]] Utils::DateTime PageMonth(int page) const;

    engine::Ref<UI::XButton> btnBack;
    engine::Ref<engine::Text> txtMonth;
    engine::Ref<engine::PagedScroller> scrollSnap;
    std::array<engine::Ref<DatePicker>, 2> ArrDatePicker;
    engine::Ref<engine::Text> txtAllTimeSolved;
    engine::Ref<engine::Text> shortMonthText;
    engine::Ref<engine::Text> statusText;
    engine::Ref<engine::UiImage> imgCrow;
    std::array<engine::Sprite, 2> spriteCrow;
    engine::Ref<UI::XButton> btnPlay;
    std::string DateFormat = "dd-MM-yyyy";
    std::string MonthFormat = "MMMMM";
    engine::Ref<engine::UiImage> imgBtnLeft, imgBtnRight;
    engine::Color BntOffColor = kBntOffColor;
    Utils::DateTime _dateTimeSelected;
    Utils::DateTime _dateTimeCurrent;
    std::vector<Data::DataChallengeMonthRef> listDataChallenge;
    bool _isInited = false;
    engine::Ref<engine::SceneObject> BG, Dock, Board, PlayButtonRect, Crow, txtMonthRect,
        txtStatusRect;
    engine::Ref<engine::Text> txtMonthOrientation, txtStatusOrientation;

    // The title row, the month row, the pager and the solved count move between the two
    // shapes too.
    engine::Ref<engine::SceneObject> title_, monthRow_, allTime_;
    engine::Ref<engine::Text> txtTitle_, txtAllTimeCaption_;
    engine::Ref<UI::XButton> btnLeft_, btnRight_;
    engine::EventToken unlockToken_ = 0;
    std::array<engine::EventToken, 2> selectTokens_{};
    bool crownSolved_ = false;
    int layout_ = -1;  // 1 portrait, 0 landscape, -1 none yet
};

}  // namespace Morvik::Spider::Popup
