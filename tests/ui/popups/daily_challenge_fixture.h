#pragma once
// The whole game stood on a chosen day (15 April 2026 unless a test says otherwise), with
// helpers to open the calendar and to tap its cells where they are on the screen.
#include <memory>
#include <ostream>

#include "controller/clock.h"
#include "model/date_time.h"
#include "ui/popups/popup_test_fixture.h"
#include "ui/type_sound.h"

namespace Morvik::Spider::Utils {
// Dates in failure messages read as dates.
inline void PrintTo(const DateTime& date, std::ostream* out) {
    *out << date.ToIsoText();
}
}  // namespace Morvik::Spider::Utils

namespace Morvik::Spider::Popup {
class PopupDailyChallenge;
class DayToggle;
}  // namespace Morvik::Spider::Popup

namespace popups_test {

class DailyChallengeTest : public PopupGameTest {
  public:
    // Marks days of one of the two months on offer solved (0 previous, 1 current), as a win
    // does, without a trophy.
    static void Solve(int page, int fromDay, int toDay);

  protected:
    [[nodiscard]] Morvik::Spider::AppOptions StartOptions() const override;
    // The day the game starts on; a fixture overrides it.
    [[nodiscard]] virtual Morvik::Spider::Utils::DateTime Today() const {
        return {2026, 4, 15, 10, 0, 0};
    }

    // Opens the calendar through the controller with the model's months and lets it settle.
    Morvik::Spider::Popup::PopupDailyChallenge* OpenCalendar();
    [[nodiscard]] Morvik::Spider::Popup::DayToggle* Cell(
        const Morvik::Spider::Utils::DateTime& day) const;
    // Taps the cell of `day` on the screen (it must be in the month its page draws).
    void TapDay(const Morvik::Spider::Utils::DateTime& day);
    [[nodiscard]] Morvik::Spider::Popup::PopupDailyChallenge* Calendar();
    [[nodiscard]] int SoundCount(Morvik::Spider::Sound::TypeSound type) const;
};

}  // namespace popups_test
