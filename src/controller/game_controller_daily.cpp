// GameController: the daily challenges: the year record, the two months on offer, starting a
// daily game, marking a day solved and choosing the next day to play.
//
// The turn of the year: the months on offer are chosen by month number from the current year's
// record, so in January the previous month would be December of the current year, whose days
// lie in the future. When a record is built for a new year, the previous year's December (with
// its solved days, or a fresh one when the old record is older or missing) is kept as a
// thirteenth month after the twelve new ones, and January offers that month. Its days are real
// past dates, so they can be played, won and counted like any other day.
#include "config/config_manager.h"
#include "controller/game_controller.h"
#include "engine/log.h"
#include "model/handle_text_file.h"
#include "services/tracking_log.h"

namespace Morvik::Spider::MVC {
namespace {

Data::DataChallengeMonthRef BuildMonth(int year, int month) {
    auto built = std::make_shared<Data::DataChallengeMonth>();
    built->IndexMonth = month;
    for (int day = 1; day <= Utils::DateTime::DaysInMonth(year, month); ++day)
        built->ListDayChallengeData.emplace_back(Utils::DateTime(year, month, day));
    return built;
}

// A month whose days are not its calendar's days in order, or whose counter disagrees with
// its days, cannot be trusted by the playability rules.
bool IsMonthSound(const Data::DataChallengeMonth& month, int year) {
    if (month.IndexMonth < 1 || month.IndexMonth > 12)
        return false;
    const int days = Utils::DateTime::DaysInMonth(year, month.IndexMonth);
    if (static_cast<int>(month.ListDayChallengeData.size()) != days)
        return false;
    for (int d = 0; d < days; ++d) {
        if (month.ListDayChallengeData[static_cast<std::size_t>(d)].CurrentDateTime !=
            Utils::DateTime(year, month.IndexMonth, d + 1))
            return false;
    }
    return month.TotalUnlocked == month.GetTotalDailyCompleted();
}

}  // namespace

bool GameController::IsYearRecordSound(const Data::DataChallengeYear& year) const {
    const auto& months = year.ListDataChallengeMonth;
    if (months.size() < 12 || months.size() > 13)
        return false;
    for (int m = 0; m < 12; ++m) {
        const auto& month = months[static_cast<std::size_t>(m)];
        if (!month || month->IndexMonth != m + 1 || !IsMonthSound(*month, year.Year))
            return false;
    }
    if (months.size() == 13)
        return months[12] && months[12]->IndexMonth == 12 &&
               IsMonthSound(*months[12], year.Year - 1);
    return true;
}

void GameController::RequestInitDataDailyChallenge() {
    GameModel& model = Model();
    Data::DataChallengeYear& year = YearStore().DailyChallengeYear();
    const bool keep = model.ListDataChallengeMonth.size() > 1 &&
                      year.ListDataChallengeMonth.size() > 11 && CurrentTime.Year() == year.Year;
    if (keep && IsYearRecordSound(year))
        return;
    if (keep) {
        // A damaged record of this year: rebuilt below, with the solved days that still make
        // sense carried over.
        engine::Log::Warning("GameController: the daily-challenge record of " +
                             std::to_string(year.Year) +
                             " is damaged; it is rebuilt keeping its solved days");
    }
    CreateDataChallenge();
}

void GameController::CreateDataChallenge() {
    Data::DataChallengeYear& year = YearStore().DailyChallengeYear();
    const Data::DataChallengeYear old = std::move(year);
    const int now = CurrentTime.Year();
    year = Data::DataChallengeYear::Build(now);

    // Solved days carried from the old record: the same year's days (a damaged record being
    // rebuilt) and the previous December (see the top of this file).
    auto carry = [&old](const Data::DataChallengeMonthRef& into, int intoYear) {
        for (const Data::DataChallengeMonthRef& month : old.ListDataChallengeMonth) {
            if (!month)
                continue;
            for (const Data::DataChallenge& day : month->ListDayChallengeData) {
                if (day.IsUnlocked && day.CurrentDateTime.Year() == intoYear &&
                    day.CurrentDateTime.Month() == into->IndexMonth &&
                    into->UnlockDailyChallenge(day.CurrentDateTime))
                    into->CompleteDailyChallenge();
            }
        }
    };
    if (old.Year == now) {
        for (const Data::DataChallengeMonthRef& month : year.ListDataChallengeMonth)
            carry(month, now);
    }
    Data::DataChallengeMonthRef december = BuildMonth(now - 1, 12);
    if (old.Year == now - 1 || old.Year == now)
        carry(december, now - 1);
    year.ListDataChallengeMonth.push_back(december);
    LoadDataDailyChallenge();
}

void GameController::LoadDataDailyChallenge() {
    GameModel& model = Model();
    const Data::DataChallengeYear& year = YearStore().DailyChallengeYear();
    const int previous = CurrentTime.AddMonths(-1).Month();
    const int current = CurrentTime.Month();
    auto find = [&year](int index, int dateYear) -> Data::DataChallengeMonthRef {
        for (const Data::DataChallengeMonthRef& month : year.ListDataChallengeMonth) {
            if (month && month->IndexMonth == index && !month->ListDayChallengeData.empty() &&
                month->ListDayChallengeData.front().CurrentDateTime.Year() == dateYear)
                return month;
        }
        return year.FindMonth(index);
    };
    Data::DataChallengeMonthRef previousMonth =
        find(previous, current == 1 ? CurrentTime.Year() - 1 : CurrentTime.Year());
    Data::DataChallengeMonthRef currentMonth = find(current, CurrentTime.Year());
    model.ListDataChallengeMonth.clear();
    if (previousMonth && currentMonth) {
        model.ListDataChallengeMonth = {previousMonth, currentMonth};
    } else if (!year.ListDataChallengeMonth.empty()) {
        engine::Log::Warning("GameController: the daily-challenge record lacks month " +
                             std::to_string(previousMonth ? current : previous));
    }
}

bool GameController::LoadMapDailyChallenge(const Utils::DateTime& date) {
    const std::string name =
        Config::ConfigManager::Instance().DailyChallengeConfig.GetNameMap(date);
    if (name.empty()) {
        RequestShowNotify(std::string(DealLoader::kNoticePrefix) + date.DayMonthKey());
        return false;
    }
    if (!loader_.LoadMapDailyChallenge(name))
        return false;
    Model().gameState.NameMap = name;
    return true;
}

bool GameController::RequestLoadGamePlayDailyChallenge(const Utils::DateTime& date,
                                                       bool isReplayGame) {
    GameModel& model = Model();
    engine::Log::Info("show daily card");
    // The deal is read first: the loader refuses a missing or broken file before it touches
    // the board, and then nothing of the game in progress may change either.
    if (!LoadMapDailyChallenge(date)) {
        engine::Log::Warning("GameController: the daily deal of " + date.DayMonthKey() +
                             " could not be loaded; the current game stays");
        return false;
    }
    model.SetTotalDealPlayed(model.TotalDealPlayed() + 1);
    model.gameState.SetDateTimeSelected(date);
    RequestClearUI();
    model.gameState.isDailyChallenge = true;
    BeginDeal();
    Presentation().LoadUIGamePlay();
    model.gameState.TrackingGameMode = isReplayGame ? "daily_replay" : "daily";
    SendGameplayStart(false);
    return true;
}

void GameController::RequestUnlockDataDailyChallenge(const Utils::DateTime& date) {
    GameModel& model = Model();
    if (model.ListDataChallengeMonth.size() < 2)
        return;
    // A date of the kept December is entry 0 even though January shares no month number.
    const bool isCurrent = CurrentTime.Month() == date.Month() && CurrentTime.Year() == date.Year();
    Data::DataChallengeMonth& month = *model.ListDataChallengeMonth[isCurrent ? 1 : 0];
    if (!month.UnlockDailyChallenge(date))
        return;
    model.AddTrophy(1);
    NotifyOnUnlockDailyChallenge(date);
    if (!month.IsCompleted)
        month.CompleteDailyChallenge();
}

void GameController::RequestUnlockMapDailyChallenge() {
    RequestUnlockDataDailyChallenge(Model().gameState.DateTimeSelected());
}

bool GameController::IsPlayableDay(const Utils::DateTime& day) const {
    return day.Month() != CurrentTime.Month() || day.Day() <= CurrentTime.Day();
}

void GameController::RequestGetNewestDayNotUnlocked(
    int month, const std::function<void(Utils::DateTime)>& completion) {
    Utils::DateTime answer;
    for (const Data::DataChallengeMonthRef& entry : Model().ListDataChallengeMonth) {
        if (!entry || entry->IndexMonth != month)
            continue;
        for (auto it = entry->ListDayChallengeData.rbegin();
             it != entry->ListDayChallengeData.rend(); ++it) {
            if (IsPlayableDay(it->CurrentDateTime) && !it->IsUnlocked) {
                answer = it->CurrentDateTime;
                break;
            }
        }
        break;
    }
    if (completion)
        completion(answer);
}

void GameController::RequestGetNextDate(const Utils::DateTime& date,
                                        const std::function<void(Utils::DateTime)>& completion) {
    const auto& months = Model().ListDataChallengeMonth;
    auto give = [&completion](const Utils::DateTime& answer) {
        if (completion)
            completion(answer);
    };
    Utils::DateTime candidate = date.Date().AddDays(1);
    if (date.Month() == CurrentTime.Month() && candidate.Month() != CurrentTime.Month())
        candidate = date.Date();
    const bool anyOpen = std::any_of(months.begin(), months.end(), [](const auto& month) {
        return month && month->TotalUnlocked < static_cast<int>(month->ListDayChallengeData.size());
    });
    if (!anyOpen) {
        give(CurrentTime);
        return;
    }
    for (const Data::DataChallengeMonthRef& month : months) {
        if (!month || month->IndexMonth != candidate.Month())
            continue;
        for (const Data::DataChallenge& day : month->ListDayChallengeData) {
            if (day.CurrentDateTime == candidate && !day.IsUnlocked && IsPlayableDay(candidate)) {
                give(candidate);
                return;
            }
        }
        break;
    }
    if (months.size() < 2) {
        give(Utils::DateTime());
        return;
    }
    Utils::DateTime newest;
    RequestGetNewestDayNotUnlocked(months[1]->IndexMonth,
                                   [&newest](Utils::DateTime day) { newest = day; });
    if (newest.IsEmpty()) {
        RequestGetNewestDayNotUnlocked(months[0]->IndexMonth,
                                       [&newest](Utils::DateTime day) { newest = day; });
    }
    give(newest);
}

void GameController::RequestGetListDailyChallengeData(
    const std::function<void(std::vector<Data::DataChallengeMonthRef>)>& completion) {
    if (completion)
        completion(Model().ListDataChallengeMonth);
}

void GameController::RequestGetDailyLeft(int month, const std::function<void(int)>& completion) {
    const auto& months = Model().ListDataChallengeMonth;
    if (!completion)
        return;
    if (months.size() < 2) {
        completion(0);
        return;
    }
    completion(months[month == CurrentTime.Month() ? 1 : 0]->TotalUnlocked);
}

void GameController::RequestCheckNewDailyData(const std::function<void(bool)>& completion) {
    const auto& months = Model().ListDataChallengeMonth;
    for (std::size_t i = 0; i < months.size() && i < 2; ++i) {
        for (const Data::DataChallenge& day : months[i]->ListDayChallengeData) {
            if (!day.IsUnlocked && day.CurrentDateTime < CurrentTime) {
                if (completion)
                    completion(true);
                return;
            }
        }
    }
    if (completion)
        completion(false);
}

void GameController::SaveDataDailyChallenge() {
    YearStore().SaveDailyChallengeYear();
}

}  // namespace Morvik::Spider::MVC
