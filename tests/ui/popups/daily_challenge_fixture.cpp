/*
 * Implements the helpers that daily challenge tests use to prepare months, open the calendar and
 * act on its days. Records are changed directly in the GameModel singleton, while cells are looked
 * up in whatever popup is on top of the stack. Solve works without a calendar; Cell finds nothing
 * until one is open.
 */
#include "ui/popups/daily_challenge_fixture.h"

#include "controller/game_controller.h"
#include "engine/scene_object.h"
#include "model/game_model.h"
#include "ui/popups/date_picker.h"
#include "ui/popups/day_toggle.h"
#include "ui/popups/popup_daily_challenge.h"
#include "ui/sound_manager.h"

namespace popups_test {

using Morvik::Spider::MVC::GameController;
using Morvik::Spider::MVC::GameModel;
using Morvik::Spider::Popup::DatePicker;
using Morvik::Spider::Popup::DayToggle;
using Morvik::Spider::Popup::PopupDailyChallenge;
using Morvik::Spider::Popup::PopupType;
using Morvik::Spider::Utils::DateTime;

Morvik::Spider::AppOptions DailyChallengeTest::StartOptions() const {
    Morvik::Spider::AppOptions options;
    // Today() is virtual, so a derived fixture moves the whole game to another day by overriding
    // it alone.
    options.clock = std::make_shared<Morvik::Spider::MVC::FixedClock>(Today());
    return options;
}

PopupDailyChallenge* DailyChallengeTest::Calendar() {
    return Top<PopupDailyChallenge>();
}

PopupDailyChallenge* DailyChallengeTest::OpenCalendar() {
    Popups().ShowPopup(PopupType::Popup_DailyChallenge,
                       {GameModel::Instance().ListDataChallengeMonth});
    // The popup must have settled before it is looked up as the top one and its cells are tapped.
    Settle();
    return Calendar();
}

void DailyChallengeTest::Solve(int page, int fromDay, int toDay) {
    auto& month = *GameModel::Instance().ListDataChallengeMonth.at(static_cast<std::size_t>(page));
    for (int day = fromDay; day <= toDay; ++day) {
        auto& record = month.ListDayChallengeData.at(static_cast<std::size_t>(day - 1));
        // Days already unlocked are skipped, so overlapping calls keep the total right: days 1 to
        // 3 and then 2 to 5 add 3 and 2, giving 5.
        if (!record.IsUnlocked) {
            record.UnlockData();
            ++month.TotalUnlocked;
        }
    }
}

DayToggle* DailyChallengeTest::Cell(const DateTime& day) const {
    // Null when another popup, or none, is on top.
    auto* calendar = dynamic_cast<PopupDailyChallenge*>(
        Morvik::Spider::Popup::PopupManager::Instance()->GetPopupOnTopStack());
    if (calendar == nullptr)
        return nullptr;
    for (int page = 0; page < 2; ++page)
        if (DayToggle* cell = calendar->Picker(page)->CellOf(day))
            return cell;
    return nullptr;
}

void DailyChallengeTest::TapDay(const DateTime& day) {
    DayToggle* cell = Cell(day);
    // A failed assertion leaves only this helper; the calling test runs on.
    ASSERT_NE(cell, nullptr) << day.ToIsoText();
    Tap(cell->Object());
}

int DailyChallengeTest::SoundCount(Morvik::Spider::Sound::TypeSound type) const {
    int n = 0;
    for (auto t : Morvik::Spider::Sound::SoundManager::Instance()->Requested())
        n += t == type ? 1 : 0;
    return n;
}

}  // namespace popups_test
