#pragma once
// DatePicker: the grid of one month on a page of the daily calendar: a row of weekday names and
// 42 day cells (six weeks of seven days, starting on `startDayOfWeek`). Days of the month shown
// carry their record from the month's DataChallengeMonth; the days of the neighbouring months
// that fill the first and last weeks are hidden and take no taps, and so do days after today.
//
//   InitCalender       builds the cells once and draws the month of a date with its record
//   ReloadData         re-reads every cell's mark (after a day has been solved)
//   ChangeToggle       selects a day as the calendar's own choice (no tap sound, no analytics)
//   OnDaySelected      a tapped day: analytics "day_click", the tap sound, then SetSelectedDate
//   OnSelectDate       raised for every selected day, tapped or chosen
//   IsDaySolved        the solved flag of a day, read from this picker's own month record
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/ref.h"
#include "model/data_challenge_year.h"
#include "model/date_time.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace Morvik::Spider::Popup {

class DayToggle;

class DatePicker final : public engine::Component {
  public:
    static constexpr int kCellCount = 42;
    static constexpr int kColumns = 7;
    // The grid in its own units; the calendar scales it to the page.
    static constexpr float kGridWidth = 966;
    static constexpr float kGridHeight = 810;

    engine::Event<Utils::DateTime> OnSelectDate;
    std::vector<engine::Ref<DayToggle>> DayToggles;
    engine::Ref<engine::SceneObject> DayContainer;
    engine::Ref<engine::Text> SelectedDateText;  // optional
    std::string DateFormat = "dd-MM-yyyy";
    std::string MonthFormat = "MMMMM";
    bool ForwardPickOnly = false;
    int startDayOfWeek = 0;  // 0 Sunday .. 6 Saturday

    void InitCalender(const Utils::DateTime& dateTime, Data::DataChallengeMonthRef data,
                      const std::function<void()>& onCompleted);
    void ReloadData();
    void DisplayMonthDays(bool refresh);
    void SetDayToggle(DayToggle& dayToggle, const Utils::DateTime& toggleDate, int dayIndex);
    void ChangeToggle(const Utils::DateTime& date);
    void SetSelectedDate(const Utils::DateTime& date);
    void OnDaySelected(const std::optional<Utils::DateTime>& date);
    void GenerateDaysToggles();
    // The group rule of the cells: `toggle` comes on, every other cell goes off.
    void SelectToggle(DayToggle& toggle);
    // Sets the selected date without redrawing the cells.
    void SetSelectedDateQuietly(const Utils::DateTime& date) { m_SelectedDate = date; }
    // The weekday names in the current language.
    void RefreshDayNames();

    [[nodiscard]] const Utils::DateTime& SelectedDate() const { return m_SelectedDate; }
    [[nodiscard]] const Utils::DateTime& ReferenceDateTime() const { return m_ReferenceDate; }
    [[nodiscard]] const Data::DataChallengeMonthRef& MonthRecord() const { return dataChallenge; }
    // False (logged) for a date this picker's record has no day for.
    [[nodiscard]] bool IsDaySolved(const Utils::DateTime& date) const;
    // The cell that shows `date` in the month drawn, or null.
    [[nodiscard]] DayToggle* CellOf(const Utils::DateTime& date) const;
    [[nodiscard]] DayToggle* SelectedCell() const;

    // The day of the week of a date, 0 Sunday .. 6 Saturday.
    [[nodiscard]] static int DayOfWeek(const Utils::DateTime& date);
    // "Mar" ... the three-letter English month, for object names.
    [[nodiscard]] static const char* ShortMonthName(int month);

  protected:
    void OnCreated() override;

  private:
    void BuildGrid();
    void ShowSelectedDateText();

    Utils::DateTime m_SelectedDate;
    Utils::DateTime m_ReferenceDate;
    Utils::DateTime m_DisplayDate;
    int _currentMonth = 0;
    Data::DataChallengeMonthRef dataChallenge;
    bool _isCreated = false;
    Utils::DateTime _dateTimeCalendar;
    std::vector<engine::Ref<engine::Text>> dayNames_;
};

}  // namespace Morvik::Spider::Popup
