/*
 * Lays out a month as a grid of day cells and tracks the selected date. OnCreated makes the
 * weekday header; the first InitCalender creates the cells, and each call fills them through
 * DisplayMonthDays and SetDayToggle, which also hands each cell's DailyStatus its record. A tap
 * comes back through OnDaySelected to SetSelectedDate, which updates the state and raises
 * OnSelectDate. Three dates are kept apart: the selected day, the month wanted (m_ReferenceDate)
 * and the month the cells now show (m_DisplayDate).
 */
#include "ui/popups/date_picker.h"

#include <string>

#include "controller/game_controller.h"
#include "engine/graphics.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/widgets.h"
#include "services/tracking_log.h"
#include "ui/popups/daily_pictures.h"
#include "ui/popups/daily_status.h"
#include "ui/popups/day_toggle.h"
#include "ui/popups/popup_parts.h"
#include "ui/sound_manager.h"

namespace Morvik::Spider::Popup {

namespace {

// The pitch is the distance between cell centres; against a cell of 128 by 114 it leaves a gap of
// 10 in both directions.
constexpr float kPitchX = 138;
constexpr float kPitchY = 124;
constexpr engine::Vec2 kCellSize{128, 114};
constexpr float kHeaderY = 380;
constexpr float kFirstRowY = 290;

constexpr engine::Color kPlayable = Parts::kGreen;
constexpr engine::Color kFuture{0.87f, 0.88f, 0.89f, 1};
constexpr engine::Color kRing{0.96f, 0.62f, 0.1f, 1};

bool SameDay(const Utils::DateTime& a, const Utils::DateTime& b) {
    return a.Year() == b.Year() && a.Month() == b.Month() && a.Day() == b.Day();
}

bool SameMonth(const Utils::DateTime& a, const Utils::DateTime& b) {
    return a.Year() == b.Year() && a.Month() == b.Month();
}

Utils::DateTime FirstOfMonth(const Utils::DateTime& date) {
    return {date.Year(), date.Month(), 1};
}

// A positive inset shrinks the child inside its parent, and a negative one lets it stick out: the
// ring's -6 reaches 6 units into the gap between cells.
engine::SceneObject& Stretched(engine::SceneObject& parent, const char* name, float inset) {
    engine::SceneObject& o = parent.GetScene().CreateObject(name, &parent);
    o.Transform().StretchToParent();
    o.Transform().SetOffsetMin({inset, inset});
    o.Transform().SetOffsetMax({-inset, -inset});
    return o;
}

}  // namespace

int DatePicker::DayOfWeek(const Utils::DateTime& date) {
    // Day 0 of the ticks, 1 January of year 1, was a Monday.
    const auto days = date.Date().Ticks() / Utils::DateTime::kTicksPerDay;
    // Adding 1 makes Sunday 0: day 0 gives 1 for Monday, and day 6 gives 7 % 7 = 0 for Sunday.
    return static_cast<int>((days + 1) % 7);
}

const char* DatePicker::ShortMonthName(int month) {
    static const char* kNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // A month outside 1 to 12 gives an empty string instead of reading past the table.
    return month >= 1 && month <= 12 ? kNames[month - 1] : "";
}

void DatePicker::OnCreated() {
    m_DisplayDate = MVC::GameController::Instance().CurrentTime;
    BuildGrid();
}

void DatePicker::BuildGrid() {
    engine::SceneObject& grid = GetScene().CreateObject("DayContainer", &Object());
    grid.Transform().SetSizeDelta({kGridWidth, kGridHeight});
    DayContainer = grid.Handle();
    for (int i = 0; i < kColumns; ++i) {
        // Subtracting 3 centres seven columns on x = 0, from -414 to 414.
        const float x = (static_cast<float>(i) - 3) * kPitchX;
        engine::Text& name =
            Parts::Label(grid, "DayName", {x, kHeaderY}, {kPitchX, 50}, 34, Parts::kGrey);
        dayNames_.push_back(name.Handle<engine::Text>());
    }
    RefreshDayNames();
}

void DatePicker::RefreshDayNames() {
    static const char* kFallback[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    for (std::size_t i = 0; i < dayNames_.size(); ++i) {
        // The header starts at startDayOfWeek and wraps: with 1, column 0 shows Monday and column
        // 6 shows (1 + 6) % 7 = 0, Sunday. SetDayToggle's dates follow the same start, so header
        // and cells stay aligned.
        const int day = (startDayOfWeek + static_cast<int>(i)) % kColumns;
        if (engine::Text* t = dayNames_[i].Get())
            t->SetText(Parts::Localised("Daily_day_short_" + std::to_string(day), kFallback[day]));
    }
}

// Creates the cells once, with no dates yet; DisplayMonthDays fills them in the order they are
// added here, row by row. In seven columns, cell 9 is column 2 of row 1, at x = -138 and y = 166.
void DatePicker::GenerateDaysToggles() {
    engine::SceneObject& grid = *DayContainer;
    for (int i = 0; i < kCellCount; ++i) {
        const float x = (static_cast<float>(i % kColumns) - 3) * kPitchX;
        const float y = kFirstRowY - static_cast<float>(i / kColumns) * kPitchY;
        engine::SceneObject& cell = Parts::Box(grid, "Day Toggle", {x, y}, kCellSize);
        // The cell catches the pointer over its whole square, marks or none.
        cell.AddComponent<engine::UiImage>().SetColor(engine::Color::Clear());
        cell.AddComponent<engine::Clickable>();
        engine::SceneObject& enable = Stretched(cell, "Enable", 4);
        Parts::Plate(enable, kPlayable);
        engine::SceneObject& disable = Stretched(cell, "Disable", 4);
        Parts::Plate(disable, kFuture);
        engine::SceneObject& done = Parts::Box(cell, "Done", {0, 0}, {88, 88});
        done.AddComponent<engine::UiImage>(DailyPictures::Crown(true)).SetHitTestable(false);
        engine::Text& label =
            Parts::Label(cell, "Label", {0, 0}, kCellSize, 46, engine::Color::White());
        engine::SceneObject& ring = Stretched(cell, "Selected", -6);
        auto& ringImage = ring.AddComponent<engine::UiImage>(DailyPictures::SelectionRing());
        ringImage.SetType(engine::ImageType::Sliced);
        ringImage.SetColor(kRing);
        ringImage.SetHitTestable(false);
        // The plates must let the pointer through, or they would cover the cell's own click area.
        for (engine::SceneObject* mark : {&enable, &disable})
            mark->GetComponent<engine::UiImage>()->SetHitTestable(false);

        auto& status = cell.AddComponent<DailyStatus>();
        status.SetParts(&done, &enable, &disable, &label);
        auto& toggle = cell.AddComponent<DayToggle>();
        toggle.SetParts(&label, &ring);
        // The cell gets a handle to its picker, not ownership of it.
        toggle.datePicker = Handle<DatePicker>();
        toggle.SetIsOn(false);
        DayToggles.push_back(toggle.Handle<DayToggle>());
    }
    _isCreated = true;
}

// Opens a month page. `data` may be null, in which case no cell has a record, and `onCompleted`
// may be empty; otherwise it runs once the cells are filled.
void DatePicker::InitCalender(const Utils::DateTime& dateTime, Data::DataChallengeMonthRef data,
                              const std::function<void()>& onCompleted) {
    dataChallenge = std::move(data);
    _currentMonth = dateTime.Month();
    _dateTimeCalendar = dateTime;
    if (!_isCreated)
        GenerateDaysToggles();
    // The selected and reference dates are set before the filling because SetDayToggle compares
    // each cell with them to place the ring and the marks.
    m_SelectedDate = dateTime;
    ShowSelectedDateText();
    m_ReferenceDate = FirstOfMonth(dateTime);
    // The refresh is forced: OnCreated already set m_DisplayDate to the current month, so without
    // it the first page for that month would be skipped and its new cells left blank.
    DisplayMonthDays(true);
    _currentMonth = m_ReferenceDate.Month();
    if (onCompleted)
        onCompleted();
}

void DatePicker::DisplayMonthDays(bool refresh) {
    if (!refresh && SameMonth(m_DisplayDate, m_ReferenceDate))
        return;
    // Updated before the loop, as SetDayToggle uses it to decide which cells take taps.
    m_DisplayDate = m_ReferenceDate;
    const Utils::DateTime first = FirstOfMonth(m_ReferenceDate);
    // Number of days from the previous month shown before the 1st. For a week starting on Monday
    // (1), a month starting on Wednesday (3) gives 2 and one starting on Sunday (0) gives 6.
    // Adding kColumns keeps the left side of % from going negative.
    const int lead = (DayOfWeek(first) - startDayOfWeek + kColumns) % kColumns;
    Utils::DateTime date = first.AddDays(-lead);
    int missing = 0;
    for (const engine::Ref<DayToggle>& cell : DayToggles) {
        // -1 marks a day outside the record's month. An index past the end of the list is still
        // passed on, and DailyStatus::Record answers it with null.
        int dayIndex = -1;
        if (dataChallenge && date.Month() == dataChallenge->IndexMonth) {
            dayIndex = date.Day() - 1;
            if (dayIndex >= static_cast<int>(dataChallenge->ListDayChallengeData.size()))
                ++missing;
        }
        if (DayToggle* toggle = cell.Get())
            SetDayToggle(*toggle, date, dayIndex);
        // The date advances even if the cell's handle is dead, so the remaining cells keep their
        // proper days.
        date = date.AddDays(1);
    }
    if (missing > 0) {
        engine::Log::Warning("DatePicker: the record of month " +
                             std::to_string(dataChallenge->IndexMonth) + " lacks " +
                             std::to_string(missing) + " of its days; they show as not solved");
    }
}

void DatePicker::SetDayToggle(DayToggle& dayToggle, const Utils::DateTime& toggleDate,
                              int dayIndex) {
    // Cells are reused from month to month; without the Clear each filling would add another
    // handler, and one tap would be handled several times.
    dayToggle.onDateSelected.Clear();
    auto self = Handle<DatePicker>();
    dayToggle.onDateSelected.Subscribe([self](const std::optional<Utils::DateTime>& date) {
        if (DatePicker* picker = self.Get())
            picker->OnDaySelected(date);
    });

    // The same "today" as the marks: a cell never looks disabled while it takes taps.
    const Utils::DateTime today = MVC::GameController::Instance().CurrentTime.Date();
    bool interactable = SameMonth(toggleDate, m_DisplayDate);
    // Today itself stays selectable, since only earlier days are ruled out here.
    if (ForwardPickOnly && toggleDate < today)
        interactable = false;
    if (toggleDate.Date() > today)
        interactable = false;
    dayToggle.SetInteractable(interactable);

    dayToggle.Object().SetName(std::string("Day Toggle (") + ShortMonthName(toggleDate.Month()) +
                               " " + std::to_string(toggleDate.Day()) + ")");
    dayToggle.SetText(std::to_string(toggleDate.Day()));
    dayToggle.m_dateTime = toggleDate;
    dayToggle.SetIsOn(SameDay(toggleDate, m_SelectedDate));
    if (DailyStatus* status = dayToggle.Status())
        status->InitData(dayIndex >= 0 ? dataChallenge : nullptr, dayIndex, toggleDate,
                         m_ReferenceDate);
}

// Redraws the marks from the records already held. Dates, rings and which cells take taps stay as
// the last filling left them.
void DatePicker::ReloadData() {
    for (const engine::Ref<DayToggle>& cell : DayToggles)
        if (DayToggle* toggle = cell.Get())
            if (DailyStatus* status = toggle->Status())
                status->ReloadData();
}

void DatePicker::OnDaySelected(const std::optional<Utils::DateTime>& date) {
    Services::TrackingLog::Instance().SendEvent("ui_action_daily", {"action_daily", "day_click"});
    if (auto* sound = Sound::SoundManager::Instance())
        sound->PlaySoundFx(Sound::TypeSound::tap);
    // A tap without a date is still logged and heard, but leaves the selection alone.
    if (date)
        SetSelectedDate(*date);
}

void DatePicker::SetSelectedDate(const Utils::DateTime& date) {
    m_SelectedDate = date;
    m_ReferenceDate = FirstOfMonth(date);
    // Does nothing while the date stays in the month on show; another month refills the cells,
    // still with the record last given to InitCalender.
    DisplayMonthDays(false);
    // Raised after the dates and the cells are updated, so listeners can query the picker. It is
    // raised even when the same day is chosen again.
    OnSelectDate.Raise(date);
    ShowSelectedDateText();
}

void DatePicker::ShowSelectedDateText() {
    if (engine::Text* t = SelectedDateText.Get())
        t->SetText(std::string(ShortMonthName(m_SelectedDate.Month())) + " " +
                   std::to_string(m_SelectedDate.Day()));
}

void DatePicker::ChangeToggle(const Utils::DateTime& date) {
    DayToggle* chosen = nullptr;
    for (const engine::Ref<DayToggle>& cell : DayToggles) {
        DayToggle* toggle = cell.Get();
        if (!toggle)
            continue;
        toggle->SetIsOn(false);
        if (toggle->m_dateTime && SameDay(*toggle->m_dateTime, date))
            chosen = toggle;
    }
    // If no cell carries the date, the first one is lit. When SetSelectedDate then refills the
    // grid for another month, the ring moves to the matching day.
    if (!chosen && !DayToggles.empty())
        chosen = DayToggles.front().Get();
    if (chosen)
        chosen->SetIsOn(true);
    SetSelectedDate(date);
}

// Lights this cell and turns off the others. The selected date is not touched; that is
// SetSelectedDate's work.
void DatePicker::SelectToggle(DayToggle& toggle) {
    for (const engine::Ref<DayToggle>& cell : DayToggles)
        if (DayToggle* other = cell.Get())
            other->SetIsOn(other == &toggle);
}

// Answers from the record of the current page only. The match is by month number, so the date
// should belong to the same year as that record.
bool DatePicker::IsDaySolved(const Utils::DateTime& date) const {
    if (!dataChallenge || dataChallenge->IndexMonth != date.Month()) {
        engine::Log::Warning("DatePicker: no record of month " + std::to_string(date.Month()) +
                             " on this page; day " + std::to_string(date.Day()) +
                             " counts as not solved");
        return false;
    }
    const auto& days = dataChallenge->ListDayChallengeData;
    // Days count from 1 and list entries from 0, so the 1st reads entry 0.
    const int index = date.Day() - 1;
    if (index < 0 || index >= static_cast<int>(days.size())) {
        engine::Log::Warning("DatePicker: month " + std::to_string(date.Month()) + " has " +
                             std::to_string(days.size()) + " days in its record, not day " +
                             std::to_string(date.Day()) + "; it counts as not solved");
        return false;
    }
    return days[static_cast<std::size_t>(index)].IsUnlocked;
}

// The grid also holds days of the neighbouring months. They match by date but fail the month test,
// so asking for one of them gives null.
DayToggle* DatePicker::CellOf(const Utils::DateTime& date) const {
    for (const engine::Ref<DayToggle>& cell : DayToggles) {
        DayToggle* toggle = cell.Get();
        if (toggle && toggle->m_dateTime && SameDay(*toggle->m_dateTime, date) &&
            SameMonth(date, m_DisplayDate))
            return toggle;
    }
    return nullptr;
}

// Gives the first lit cell in grid order, or null when none is lit or the cells have not been
// created yet.
DayToggle* DatePicker::SelectedCell() const {
    for (const engine::Ref<DayToggle>& cell : DayToggles)
        if (DayToggle* toggle = cell.Get(); toggle && toggle->IsOn())
            return toggle;
    return nullptr;
}

}  // namespace Morvik::Spider::Popup
