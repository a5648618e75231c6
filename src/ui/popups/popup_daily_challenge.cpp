/*
 * Shows the daily calendar: two month pages, previous and current, above or beside a board that
 * offers the selected day for play. The objects are built up front; each showing then reads the
 * month records, refreshes the pages and picks the month to open on. A settled page selects a day
 * in its grid, the grid raises that selection, and the handler rewrites the board and rebinds the
 * play button, whose press loads the deal and closes the calendar. The page index, 0 or 1, is the
 * common key to pickers, records and subscription tokens.
 */
#include "ui/popups/popup_daily_challenge.h"

#include <string>

#include "controller/game_controller.h"
#include "engine/graphics.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/widgets.h"
#include "model/game_model.h"
#include "services/tracking_log.h"
#include "ui/popup_manager.h"
#include "ui/popups/daily_pictures.h"
#include "ui/popups/date_picker.h"
#include "ui/popups/day_toggle.h"
#include "ui/popups/popup_parts.h"
#include "ui/x_button.h"

namespace Morvik::Spider::Popup {

namespace {

using Utils::DateTime;

constexpr engine::Color kBoard{0.92f, 0.94f, 0.90f, 1};
constexpr engine::Vec2 kPlaySize{360, 130};
constexpr engine::Vec2 kCrownSize{110, 100};

// Portrait and landscape places of one element.
struct Place {
    engine::Vec2 portrait, landscape;
    [[nodiscard]] engine::Vec2 For(bool isPortrait) const {
        return isPortrait ? portrait : landscape;
    }
};

constexpr Place kBgSize{{1080, 1420}, {1680, 972}};
constexpr Place kBoardPosition{{0, -509}, {450, -57}};
constexpr Place kBoardSize{{1000, 224}, {647, 679}};
// From the board's top-left corner.
constexpr Place kPlayPosition{{730, -119}, {336, -541}};
constexpr Place kCrowPosition{{-382, -2}, {0, 157}};
constexpr Place kTxtMonthPosition{{-140, 31}, {0, 24}};
constexpr Place kTxtStatusPosition{{-140, -26}, {0, -33}};
constexpr Place kTitlePosition{{0, 640}, {0, 420}};
// The close button sits at the top-right corner, clear of the month row and its arrows.
constexpr Place kBackPosition{{410, 0}, {700, 0}};
constexpr Place kMonthRowPosition{{0, 540}, {-357, 335}};
// This is the right arrow's place; ApplyLayout negates x for the left one, which gives -400 and
// 400 in portrait.
constexpr Place kArrowOffset{{400, 0}, {370, 0}};
constexpr Place kPagerPosition{{0, 95}, {-357, -95}};
constexpr Place kPagerSize{{1000, 830}, {880, 720}};
constexpr Place kAllTimePosition{{0, -665}, {450, -435}};

void SendDaily(const char* action) {
    Services::TrackingLog::Instance().SendEvent("ui_action_daily", {"action_daily", action});
}

void SetText(const engine::Ref<engine::Text>& label, std::string text) {
    if (engine::Text* t = label.Get())
        t->SetText(std::move(text));
}

// A label that is gone reads as an empty string, so the text getters at the end of the class need
// no checks of their own.
std::string TextOf(const engine::Ref<engine::Text>& label) {
    const engine::Text* t = label.Get();
    return t ? t->GetText() : std::string();
}

// Month numbers run from 1 to 12, so March looks up "Daily_month_3".
std::string MonthName(int month) {
    const std::string key = "Daily_month_" + std::to_string(month);
    return Parts::Localised(key, key);
}

}  // namespace

engine::Template PopupDailyChallenge::MakeTemplate() {
    return {"Popup_DailyChallenge", [](engine::SceneObject& root) {
                root.Transform().StretchToParent();
                root.AddComponent<engine::OpacityGroup>();
                auto& popup = root.AddComponent<PopupDailyChallenge>();
                popup.popupType = PopupType::Popup_DailyChallenge;
                // The calendar leaves at once: it deactivates itself when hidden.
                popup.AnimDissapear = TypeAnim::None;
                popup.Build();
            }};
}

// The order matters: the crown sprites must be loaded before BuildBoard, which puts the first of
// them on the board, and ApplyLayout comes last because it dereferences parts made by all three
// builders.
void PopupDailyChallenge::Build() {
    engine::SceneObject& root = Object();
    Parts::Backdrop(root);
    engine::SceneObject& dock = Parts::Box(root, "Dock", {0, 0}, kBgSize.portrait);
    Dock = dock.Handle();
    engine::SceneObject& bg = Parts::Box(dock, "BG", {0, 0}, kBgSize.portrait);
    Parts::Plate(bg, Parts::kPanel);
    BG = bg.Handle();
    // Index 0 is the crown of an unsolved day and index 1 that of a solved one; OnSelectDate picks
    // by the same rule.
    spriteCrow = {DailyPictures::Crown(false), DailyPictures::Crown(true)};
    BuildHeader(bg);
    BuildPager(bg);
    BuildBoard(bg);
    ApplyLayout(GetScene().GetScreen().IsPortrait());
}

void PopupDailyChallenge::BuildHeader(engine::SceneObject& bg) {
    engine::Ref<PopupDailyChallenge> self = Handle<PopupDailyChallenge>();
    engine::SceneObject& title = Parts::Box(bg, "TitleRow", kTitlePosition.portrait, {900, 100});
    title_ = title.Handle();
    txtTitle_ =
        Parts::Label(title, "TxtTitle", {0, 0}, {600, 90}, 58, Parts::kInk).Handle<engine::Text>();
    auto& back = Parts::Button(title, "BtnBack", kBackPosition.portrait, {200, 96}, Parts::kGrey);
    // The handler holds a handle instead of `this` and checks it on each click, so a click that
    // arrives after the popup is gone does nothing. The other handlers that capture `self` follow
    // the same rule.
    back.AddOnClicked([self](UI::XButton&) {
        if (PopupDailyChallenge* p = self.Get())
            p->OnClose();
    });
    btnBack = back.Handle<UI::XButton>();

    engine::SceneObject& row = Parts::Box(bg, "MonthRow", kMonthRowPosition.portrait, {900, 100});
    monthRow_ = row.Handle();
    txtMonth =
        Parts::Label(row, "TxtMonth", {0, 0}, {600, 90}, 54, Parts::kInk).Handle<engine::Text>();
    // Makes one arrow at the row's centre; its real place comes from ApplyLayout. `right` is
    // captured by value in the click handler because the handler outlives this call.
    auto arrow = [&](const char* name, bool right) -> UI::XButton& {
        engine::SceneObject& o = Parts::Box(row, name, {0, 0}, {100, 100});
        o.AddComponent<engine::UiImage>(DailyPictures::Arrow(right));
        auto& button = o.AddComponent<UI::XButton>();
        button.AddOnClicked([self, right](UI::XButton&) {
            PopupDailyChallenge* p = self.Get();
            if (!p || !p->scrollSnap)
                return;
            if (right)
                p->scrollSnap->NextPage();
            else
                p->scrollSnap->PreviousPage();
        });
        return button;
    };
    btnLeft_ = arrow("BtnLeft", false).Handle<UI::XButton>();
    btnRight_ = arrow("BtnRight", true).Handle<UI::XButton>();
    // The images are kept apart from the buttons so that SetArrows can tint them. The lookup can't
    // come back null here, as the lambda above has just added a UiImage to each arrow.
    imgBtnLeft = btnLeft_->Object().GetComponent<engine::UiImage>()->Handle<engine::UiImage>();
    imgBtnRight = btnRight_->Object().GetComponent<engine::UiImage>()->Handle<engine::UiImage>();
}

void PopupDailyChallenge::BuildPager(engine::SceneObject& bg) {
    engine::Ref<PopupDailyChallenge> self = Handle<PopupDailyChallenge>();
    engine::SceneObject& pagerObject =
        Parts::Box(bg, "ScrollSnap", kPagerPosition.portrait, kPagerSize.portrait);
    // Clear but hit-testable: a swipe between the cells still reaches the pager.
    pagerObject.AddComponent<engine::UiImage>().SetColor(engine::Color::Clear());
    auto& pager = pagerObject.AddComponent<engine::PagedScroller>();
    engine::SceneObject& content = GetScene().CreateObject("Content", &pagerObject);
    pager.SetContent(content);
    // The order of adding fixes the page numbers: page 0 is the previous month and page 1 the
    // current one. PageMonth, ReadMonths and the token array count on the same order.
    for (int i = 0; i < 2; ++i) {
        engine::SceneObject& page =
            GetScene().CreateObject(i == 0 ? "PreviousMonth" : "CurrentMonth");
        auto& picker = page.AddComponent<DatePicker>();
        (void)pager.AddPage(page);
        ArrDatePicker[static_cast<std::size_t>(i)] = picker.Handle<DatePicker>();
    }
    pager.OnPageSettled.Subscribe([self](int page) {
        if (PopupDailyChallenge* p = self.Get())
            p->OnPageChange(page);
    });
    scrollSnap = pager.Handle<engine::PagedScroller>();
}

void PopupDailyChallenge::BuildBoard(engine::SceneObject& bg) {
    engine::Ref<PopupDailyChallenge> self = Handle<PopupDailyChallenge>();
    engine::SceneObject& board =
        Parts::Box(bg, "Board", kBoardPosition.portrait, kBoardSize.portrait);
    Parts::Plate(board, kBoard);
    Board = board.Handle();

    engine::SceneObject& crow = Parts::Box(board, "Crow", kCrowPosition.portrait, kCrownSize);
    imgCrow = crow.AddComponent<engine::UiImage>(spriteCrow[0]).Handle<engine::UiImage>();
    Crow = crow.Handle();

    engine::Text& month =
        Parts::Label(board, "TxtMonth", kTxtMonthPosition.portrait, {380, 60}, 50, Parts::kInk);
    month.SetWrap(false);
    // One label is held under two names: shortMonthText is used to write the date,
    // txtMonthOrientation to realign it when the screen turns. The status label below is shared in
    // the same way.
    shortMonthText = txtMonthOrientation = month.Handle<engine::Text>();
    txtMonthRect = month.Object().Handle();
    engine::Text& status =
        Parts::Label(board, "TxtStatus", kTxtStatusPosition.portrait, {380, 56}, 38, Parts::kGrey);
    status.SetWrap(false);
    statusText = txtStatusOrientation = status.Handle<engine::Text>();
    txtStatusRect = status.Object().Handle();

    auto& play = Parts::Button(board, "BtnPlay", kPlayPosition.portrait, kPlaySize, Parts::kGreen);
    play.Object().Transform().SetAnchors({0, 1}, {0, 1});
    btnPlay = play.Handle<UI::XButton>();
    PlayButtonRect = play.Object().Handle();

    engine::SceneObject& allTime = Parts::Box(bg, "AllTime", kAllTimePosition.portrait, {700, 60});
    allTime_ = allTime.Handle();
    engine::Text& caption =
        Parts::Label(allTime, "TxtAllTimeCaption", {-175, 0}, {350, 60}, 40, Parts::kInk);
    // Both boxes are 350 wide and their centres 350 apart, so they adjoin. With the caption
    // aligned right and the value left, the two read as one line, "All-time solved: 12", whatever
    // the length of either.
    caption.SetAlignment(engine::TextAlignH::Right, engine::TextAlignV::Middle);
    caption.SetWrap(false);
    txtAllTimeCaption_ = caption.Handle<engine::Text>();
    engine::Text& value =
        Parts::Label(allTime, "TxtAllTimeSolved", {175, 0}, {350, 60}, 40, Parts::kInk);
    value.SetAlignment(engine::TextAlignH::Left, engine::TextAlignV::Middle);
    value.SetWrap(false);
    txtAllTimeSolved = value.Handle<engine::Text>();
}

// Runs on every showing, so a change of language is picked up the next time the calendar opens.
void PopupDailyChallenge::RefreshTexts() {
    SetText(txtTitle_, Parts::Localised("Label_DailyChallenge", "Daily challenge"));
    SetText(txtAllTimeCaption_, Parts::Localised("Label_AllTimeSolved", "All-time solved"));
    btnBack->SetText(Parts::Localised("Label_Close", "Close"));
    for (const engine::Ref<DatePicker>& picker : ArrDatePicker)
        if (DatePicker* p = picker.Get())
            p->RefreshDayNames();
}

// Leaves at least two non-null months in listDataChallenge, previous month first, trying the
// caller's data, then the model's list, then empty records. InitData, CheckDateSelect and
// OnPageChange index the list without checks and depend on this.
void PopupDailyChallenge::ReadMonths(const std::vector<std::any>& data) {
    using Months = std::vector<Data::DataChallengeMonthRef>;
    listDataChallenge = Parts::DataAt<Months>(data, 0, {});
    // Only the first two entries are tested, since nothing here reads further ones.
    auto sound = [](const Months& months) { return months.size() >= 2 && months[0] && months[1]; };
    if (sound(listDataChallenge))
        return;
    engine::Log::Warning("PopupDailyChallenge: shown without the two months on offer (" +
                         std::to_string(listDataChallenge.size()) +
                         " given); the model's months are used");
    listDataChallenge = MVC::GameModel::Instance().ListDataChallengeMonth;
    if (sound(listDataChallenge))
        return;
    // Nothing to read the solved days from: empty months still let every playable day be
    // played; none shows as solved.
    engine::Log::Error(
        "PopupDailyChallenge: the model has no months on offer either; the "
        "calendar shows no solved days");
    const DateTime now = MVC::GameController::Instance().CurrentTime;
    listDataChallenge.clear();
    // AddMonths takes care of the turn of the year: in January the two records get IndexMonth 12
    // and 1, in July 6 and 7.
    for (int shift : {-1, 0}) {
        auto month = std::make_shared<Data::DataChallengeMonth>();
        month->IndexMonth = now.AddMonths(shift).Month();
        listDataChallenge.push_back(month);
    }
}

// The months must be read before InitData, which hands them to the pickers. The steps can be
// repeated on each showing, because every subscription is dropped before it is made again.
void PopupDailyChallenge::OnCustomShow(const std::vector<std::any>& data) {
    MVC::GameController& controller = MVC::GameController::Instance();
    engine::Ref<PopupDailyChallenge> self = Handle<PopupDailyChallenge>();
    // Dropping the old token first keeps a single subscription even if the popup is shown twice
    // without being hidden in between.
    controller.OnUnlockDailyChallenge.Unsubscribe(unlockToken_);
    unlockToken_ = controller.OnUnlockDailyChallenge.Subscribe([self](DateTime date) {
        if (PopupDailyChallenge* p = self.Get())
            p->OnUnlockDailyChallenge(date);
    });
    ReadMonths(data);
    RefreshTexts();
    // The screen may have turned since the last layout; this call places everything anew only when
    // the orientation differs.
    OnCustomUpdate();
    FadeIn(kFadeInSeconds);
    InitData();
    SetText(txtAllTimeSolved, ": " + std::to_string(MVC::GameModel::Instance().TotalTrophy));
}

// Brings both pages up to date and then chooses the page to open on. It runs on each showing and
// again whenever a day is unlocked while the calendar is open.
void PopupDailyChallenge::InitData() {
    engine::Ref<PopupDailyChallenge> self = Handle<PopupDailyChallenge>();
    const DateTime now = MVC::GameController::Instance().CurrentTime;
    for (int i = 0; i < 2; ++i) {
        DatePicker& picker = *ArrDatePicker[static_cast<std::size_t>(i)];
        const Data::DataChallengeMonthRef& month = listDataChallenge[static_cast<std::size_t>(i)];
        // A later showing only refreshes the marks, unless it was handed other records.
        if (!_isInited || picker.MonthRecord() != month) {
            // With i - 1 as the shift, picker 0 gets the month before now and picker 1 the month
            // of now. Only the current month writes the heading when it completes, so the previous
            // month can't overwrite it.
            picker.InitCalender(now.AddMonths(i - 1), month, [this, i] {
                if (i == 1)
                    SetMonthName(1);
            });
            picker.SetSelectedDateQuietly(now);
        } else {
            picker.ReloadData();
        }
        // The lambda carries its page index, which tells OnSelectDate whose record to consult.
        // Subscribing here, before CheckDateSelect moves the pager, means that a selection made
        // when a page settles is already heard.
        picker.OnSelectDate.Unsubscribe(selectTokens_[static_cast<std::size_t>(i)]);
        selectTokens_[static_cast<std::size_t>(i)] =
            picker.OnSelectDate.Subscribe([self, i](DateTime date) {
                if (PopupDailyChallenge* p = self.Get())
                    p->OnSelectDate(i, date);
            });
    }
    // Only the first run starts from today; later runs leave the selected date as it was until a
    // grid raises a new one.
    if (!_isInited) {
        _isInited = true;
        _dateTimeSelected = _dateTimeCurrent = now;
        SetText(shortMonthText, datetimeToString(now));
    }
    CheckDateSelect();
}

// The date itself isn't needed: InitData re-reads the marks of both months and chooses the page
// again.
void PopupDailyChallenge::OnUnlockDailyChallenge(const DateTime& /*date*/) {
    InitData();
}

// Opens the current month if it has an unsolved day, otherwise the previous month if that one has,
// and otherwise the current month again. Neither jump is animated.
void PopupDailyChallenge::CheckDateSelect() {
    MVC::GameController& controller = MVC::GameController::Instance();
    DateTime newest;
    // The answer must arrive before the request returns: the lambda writes to a local by
    // reference, and the next statement reads it. An empty date means no day was reported.
    controller.RequestGetNewestDayNotUnlocked(controller.CurrentTime.Month(),
                                              [&newest](DateTime day) { newest = day; });
    if (!newest.IsEmpty()) {
        scrollSnap->GoToPage(1, false);
        return;
    }
    controller.RequestGetNewestDayNotUnlocked(listDataChallenge[0]->IndexMonth,
                                              [&newest](DateTime day) { newest = day; });
    if (newest.IsEmpty()) {
        scrollSnap->GoToPage(1, false);
        return;
    }
    // Only the previous month has a day left to solve.
    scrollSnap->GoToPage(0, false);
    SetMonthName(0);
    engine::Log::Info("Go to screen 0:");
}

// The month a page stands for, as a date in it: in January 2025 page 0 gives December 2024 and
// page 1 January 2025. Callers use only its month and year.
DateTime PopupDailyChallenge::PageMonth(int page) const {
    return MVC::GameController::Instance().CurrentTime.AddMonths(page - 1);
}

// Days are requested by month number alone, so an answer may carry another year than the page.
// With page 0 on December 2024, an answer of 5 December 2025 becomes 5 December 2024. An empty
// date, or one from a different month, is returned unchanged.
DateTime PopupDailyChallenge::OnPage(int page, const DateTime& date) const {
    const DateTime month = PageMonth(page);
    if (date.IsEmpty() || date.Month() != month.Month() || date.Year() == month.Year())
        return date;
    return {month.Year(), date.Month(), date.Day()};
}

// Chooses the day to select on the page that has settled. ChangeToggle makes the picker raise
// OnSelectDate, and that is what updates the board; this method itself sets only the heading and
// the arrows.
void PopupDailyChallenge::OnPageChange(int page) {
    MVC::GameController& controller = MVC::GameController::Instance();
    const DateTime now = controller.CurrentTime;
    DateTime day;
    controller.RequestGetNewestDayNotUnlocked(
        listDataChallenge[static_cast<std::size_t>(page)]->IndexMonth,
        [&day](DateTime answer) { day = answer; });
    day = OnPage(page, day);
    // With no day left to solve, page 0 falls back to the last day of its month and page 1 to
    // today. Stepping back one day from the first avoids working out month lengths: on 15 March
    // 2024, 1 March less a day is 29 February.
    if (day.IsEmpty())
        day = page == 0 ? DateTime(now.Year(), now.Month(), 1).AddDays(-1) : now.Date();
    ArrDatePicker[static_cast<std::size_t>(page)]->ChangeToggle(day);
    SetMonthName(page);
    SetArrows(page);
}

void PopupDailyChallenge::SetMonthName(int page) {
    SetText(txtMonth, MonthName(PageMonth(page).Month()));
}

// The arrow that has no page beyond it is dimmed: left on page 0, right on page 1. This changes
// the tint alone; the click handlers stay in place.
void PopupDailyChallenge::SetArrows(int page) {
    if (engine::UiImage* left = imgBtnLeft.Get())
        left->SetColor(page == 0 ? BntOffColor : engine::Color::White());
    if (engine::UiImage* right = imgBtnRight.Get())
        right->SetColor(page == 1 ? BntOffColor : engine::Color::White());
}

// Makes the board describe the given day: date, button caption, status line and crown all follow
// from one solved flag. A picker that is gone counts as unsolved.
void PopupDailyChallenge::OnSelectDate(int page, const DateTime& date) {
    _dateTimeSelected = date;
    SetText(shortMonthText, datetimeToString(date));
    // The page whose grid raised the selection holds the day's record, whichever page the
    // pager shows at that moment.
    const DatePicker* picker = ArrDatePicker[static_cast<std::size_t>(page)].Get();
    const bool solved = picker && picker->IsDaySolved(date);
    btnPlay->SetText(
        Parts::Localised(solved ? "Daily_Redeal" : "Daily_Play", solved ? "Play again" : "Play"));
    SetText(statusText, Parts::Localised(solved ? "Daily_Solved" : "Daily_Unsolved",
                                         solved ? "Solved" : "Not solved yet"));
    imgCrow->SetSprite(spriteCrow[solved ? 1 : 0]);
    crownSolved_ = solved;
    engine::Ref<PopupDailyChallenge> self = Handle<PopupDailyChallenge>();
    // Every selection adds a listener that carries its own solved flag. Without clearing the
    // earlier ones, one press would call PlayClick once for each day selected so far, with
    // outdated flags among them.
    btnPlay->RemoveAllListeners();
    btnPlay->AddOnClicked([self, solved](UI::XButton&) {
        if (PopupDailyChallenge* p = self.Get())
            p->PlayClick(solved);
    });
}

// Plays the selected day, as a replay when it is already solved. The popups are hidden only after
// the deal has loaded, so a failed load leaves the calendar there for another choice.
void PopupDailyChallenge::PlayClick(bool solved) {
    MVC::GameController& controller = MVC::GameController::Instance();
    // Both calls go out before the load is tried, so they are made even when it fails.
    controller.RequestTrackingLoseGame();
    SendDaily(solved ? "redeal" : "play");
    const DateTime date = _dateTimeSelected;
    if (!controller.RequestLoadGamePlayDailyChallenge(date, solved)) {
        engine::Log::Warning("PopupDailyChallenge: the deal of " + date.DayMonthKey() +
                             " did not load; the calendar stays open");
        return;
    }
    // The calendar closes with its sound, then the menu it was opened from, silently.
    PopupManager* manager = PopupManager::Instance();
    if (!manager)
        return;
    // Each popup is hidden only if it is on the stack, which also covers a calendar that was
    // opened without the menu.
    if (manager->IsOnStack(PopupType::Popup_DailyChallenge))
        (void)manager->HidePopup(PopupType::Popup_DailyChallenge, true);
    if (manager->IsOnStack(PopupType::Popup_Menu))
        (void)manager->HidePopup(PopupType::Popup_Menu, false);
}

void PopupDailyChallenge::OnClose() {
    if (PopupManager* manager = PopupManager::Instance())
        (void)manager->HidePopup(PopupType::Popup_DailyChallenge, true);
}

// Undoes the subscriptions made by OnCustomShow and InitData, so a hidden calendar reacts neither
// to unlocks nor to its grids. The tokens are zeroed so that the next showing doesn't unsubscribe
// with stale ones.
void PopupDailyChallenge::OnCustomHide() {
    MVC::GameController::Instance().OnUnlockDailyChallenge.Unsubscribe(unlockToken_);
    unlockToken_ = 0;
    for (std::size_t i = 0; i < ArrDatePicker.size(); ++i) {
        if (DatePicker* picker = ArrDatePicker[i].Get())
            picker->OnSelectDate.Unsubscribe(selectTokens_[i]);
        selectTokens_[i] = 0;
    }
    Object().SetActive(false);
}

// Short month and day number without a leading zero: 5 March looks up "Daily_month_short_3" and
// reads "Mar 5" in English.
std::string PopupDailyChallenge::datetimeToString(const DateTime& date) {
    const std::string key = "Daily_month_short_" + std::to_string(date.Month());
    return Parts::Localised(key, DatePicker::ShortMonthName(date.Month())) + " " +
           std::to_string(date.Day());
}

void PopupDailyChallenge::OnCustomUpdate() {
    const bool portrait = GetScene().GetScreen().IsPortrait();
    // layout_ remembers the orientation last applied, 1 for portrait and 0 for landscape, so an
    // update without a turn costs only this comparison.
    if (layout_ != (portrait ? 1 : 0))
        ApplyLayout(portrait);
}

void PopupDailyChallenge::OnPortraitChange() {
    ApplyLayout(true);
}

void PopupDailyChallenge::OnLandscapeChange() {
    ApplyLayout(false);
}

// Sets each position, size and scale outright instead of adjusting the present one, so it can run
// any number of times and in either direction with the same result.
void PopupDailyChallenge::ApplyLayout(bool portrait) {
    layout_ = portrait ? 1 : 0;
    auto place = [portrait](const engine::Ref<engine::SceneObject>& o, const Place& at) {
        if (engine::SceneObject* object = o.Get())
            object->Transform().SetAnchoredPosition(at.For(portrait));
    };
    // In landscape the whole dock shrinks to nine tenths, so the 1680 by 972 background takes up
    // 1512 by about 875 units. Everything inside shrinks along with it.
    const float dock = portrait ? 1.0f : 0.9f;
    Dock->Transform().SetLocalScale({dock, dock, 1});
    Dock->Transform().SetSizeDelta(kBgSize.For(portrait));
    BG->Transform().SetSizeDelta(kBgSize.For(portrait));
    place(Board, kBoardPosition);
    Board->Transform().SetSizeDelta(kBoardSize.For(portrait));
    place(PlayButtonRect, kPlayPosition);
    place(Crow, kCrowPosition);
    // Doubling the scale in landscape draws the 110 by 100 crown at 220 by 200 without touching
    // its own size.
    const float crown = portrait ? 1.0f : 2.0f;
    Crow->Transform().SetLocalScale({crown, crown, 1});
    place(txtMonthRect, kTxtMonthPosition);
    place(txtStatusRect, kTxtStatusPosition);
    const engine::TextAlignH align =
        portrait ? engine::TextAlignH::Left : engine::TextAlignH::Center;
    for (const engine::Ref<engine::Text>& text : {txtMonthOrientation, txtStatusOrientation})
        if (engine::Text* t = text.Get())
            t->SetAlignment(align, engine::TextAlignV::Middle);
    // In landscape the texts have the board's width to themselves.
    const float textWidth = portrait ? 340 : 600;
    txtMonthRect->Transform().SetSizeDelta({textWidth, 60});
    txtStatusRect->Transform().SetSizeDelta({textWidth, 56});

    place(title_, kTitlePosition);
    btnBack->Object().Transform().SetAnchoredPosition(kBackPosition.For(portrait));
    place(monthRow_, kMonthRowPosition);
    // One offset serves both arrows: x is mirrored for the left one and y is shared, which keeps
    // them level and symmetrical about the month name.
    const engine::Vec2 arrow = kArrowOffset.For(portrait);
    btnLeft_->Object().Transform().SetAnchoredPosition({-arrow.x, arrow.y});
    btnRight_->Object().Transform().SetAnchoredPosition(arrow);
    scrollSnap->Object().Transform().SetAnchoredPosition(kPagerPosition.For(portrait));
    scrollSnap->Object().Transform().SetSizeDelta(kPagerSize.For(portrait));
    // The grid has a fixed size of 966 by 810. At full scale it fits the portrait pager of 1000 by
    // 830; at 0.88 it measures about 850 by 713 and fits the landscape pager of 880 by 720.
    // Changing kPagerSize means checking these factors again.
    const float grid = portrait ? 1.0f : 0.88f;
    for (const engine::Ref<DatePicker>& picker : ArrDatePicker)
        if (DatePicker* p = picker.Get(); p && p->DayContainer)
            p->DayContainer->Transform().SetLocalScale({grid, grid, 1});
    place(allTime_, kAllTimePosition);
}

// Null for a page other than 0 or 1, and also when the picker itself is gone.
DatePicker* PopupDailyChallenge::Picker(int page) const {
    if (page < 0 || page > 1)
        return nullptr;
    return ArrDatePicker[static_cast<std::size_t>(page)].Get();
}

// Without a pager the answer is 0, which is also the number of the previous month's page, so
// callers can't tell the two apart.
int PopupDailyChallenge::CurrentPage() const {
    return scrollSnap ? scrollSnap->CurrentPage() : 0;
}

std::string PopupDailyChallenge::MonthText() const {
    return TextOf(txtMonth);
}

std::string PopupDailyChallenge::ShortMonthText() const {
    return TextOf(shortMonthText);
}

std::string PopupDailyChallenge::StatusText() const {
    return TextOf(statusText);
}

std::string PopupDailyChallenge::AllTimeSolvedText() const {
    return TextOf(txtAllTimeSolved);
}

}  // namespace Morvik::Spider::Popup
