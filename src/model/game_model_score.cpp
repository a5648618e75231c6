// GameModel: score, bonus, best result, experience, levels and titles.
#include <algorithm>
#include <cmath>

#include "config/config_manager.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "model/game_model.h"

namespace Morvik::Spider::MVC {
namespace {

// Both tables are handed out by reference from the configuration singleton, so asking for them on
// each call copies nothing.
const Config::LevelUserConfigManager& LevelTable() {
    return Config::ConfigManager::Instance().LevelUserConfig;
}

const std::vector<Config::TitleUnit>& Titles() {
    return Config::ConfigManager::Instance().titlesData.item;
}

// Rounds halves to even, the way the platform's rounding does.
int RoundHalfEven(double value) {
    // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4, while std::round would give 3
    // for the first.
    return static_cast<int>(std::nearbyint(value));
}

}  // namespace

// Clears the result in progress and its bonus only; FinalScore and HighestResult keep their
// values.
void GameModel::ResetScore() {
    BonusScore = 0;
    MyResult = {};
}

// The bonus falls as time and moves grow. With k = 200, a time of 200 and 150 moves it is (200 /
// 400 + 1) * 850 = 1275. At time 0 the factor is 2, its highest for a positive k, and 1000 moves
// or more leave no bonus.
int GameModel::CaculateBonusScore() {
    const int k = AverageMoveOfTool * Data::ParamterScore::Score_time_attack_constant;
    const float time = static_cast<float>(MyResult.Time);
    const float kf = static_cast<float>(k);
    const float x =
        (kf / (time + kf) + 1.0f) *
        static_cast<float>(Data::ParamterScore::Score_default_bonus_score - MyResult.Moves);
    // 0/0 (a won game in no time with no reference move count) and negative values give nothing.
    BonusScore = std::isfinite(x) && x > 0 ? static_cast<int>(x) : 0;
    return BonusScore;
}

// Run this once per finished game: the total is written back into MyResult.PlayScore, so a second
// call would add the bonus on top of a score that already holds it.
int GameModel::CaculateFinalScore() {
    CaculateBonusScore();
    FinalScore = RoundHalfEven(MyResult.PlayScore) + RoundHalfEven(BonusScore);
    MyResult.PlayScore = FinalScore;
    return FinalScore;
}

void GameModel::LoadHighestResult() {
    // Cleared first, so both early returns leave a zero best result and fields absent from the
    // stored text stay at their defaults.
    HighestResult = {};
    const std::string text = engine::Settings().GetString(KEY_HIGHEST_RESULT);
    if (text.empty())
        return;
    // With exceptions turned off, broken text yields a discarded value, which the object check
    // below turns away together with valid JSON of another kind.
    Data::Json json = Data::Json::parse(text, nullptr, false);
    if (!json.is_object()) {
        engine::Log::Warning(std::string("GameModel: the stored ") + KEY_HIGHEST_RESULT +
                             " is not readable; the best result starts from zero");
        return;
    }
    Data::from_json(json, HighestResult);
    HighestResult = Data::ResultData::KeepScoreTimeMoves(HighestResult);
}

// Compares against HighestResult in memory, so LoadHighestResult has to run first; otherwise a
// weaker result could replace a better stored one.
void GameModel::SaveHighestResult() {
    // The same rule the result screen uses to announce a new best, so the two never disagree.
    if (!Data::IsNewBest(MyResult, HighestResult))
        return;
    HighestResult = Data::ResultData::KeepScoreTimeMoves(MyResult);
    engine::Settings().SetString(KEY_HIGHEST_RESULT,
                                 Data::ToCompactText(Data::Json(HighestResult)));
}

Data::LevelInfo GameModel::GetLevelInfo() const {
    return {LevelUser, ExpUser, LevelTable().RequiredXP(LevelUser)};
}

// Fills the two ends of the level bar's animation: the state before the gain and the state after
// it. With 80 experience, 100 required and a gain of 50, the level rises by one and 30 experience
// is left.
void GameModel::AddExpUser(int value, Data::LevelInfo& _CurrentLevel, Data::LevelInfo& _Nextlevel) {
    const Config::LevelUserConfigManager& table = LevelTable();
    // At the top level the gain is dropped, and zeros are reported for experience and requirement.
    if (LevelUser >= table.MaxLevelUser) {
        _CurrentLevel = {LevelUser, 0, 0};
        _Nextlevel = {LevelUser, 0, 0};
        return;
    }
    const int required = table.RequiredXP(LevelUser);
    _CurrentLevel = {LevelUser, ExpUser, required};
    ExpUser += value;
    if (ExpUser >= required) {
        // One level per call at most; what is left over stays as experience of the new level.
        ++LevelUser;
        // The old requirement is taken off before the event is raised, so listeners already see
        // the new level with its own experience.
        ExpUser -= required;
        OnLevelUp.Raise(LevelUser);
    }
    _Nextlevel = {LevelUser, ExpUser, table.RequiredXP(LevelUser)};
}

// Matches the exact level, so a title unlocking at 5 is reported at level 5 and no longer at 6.
// Call it after the level has changed.
bool GameModel::CheckUnLockNewTitle() const {
    for (const Config::TitleUnit& title : Titles()) {
        if (title.levelUnLock == LevelUser)
            return true;
    }
    return false;
}

void GameModel::SetNewTitle() {
    if (CheckUnLockNewTitle())
        IsNewNotiTitle = true;
}

std::string GameModel::GetAuToChangeTitleName() {
    const std::vector<Config::TitleUnit>& titles = Titles();
    if (titles.empty())
        return {};
    // Once this key exists the saved choice decides; until then the title follows the player's
    // level.
    if (engine::Settings().HasKey(KEY_FIRST_AUTOCHANGE)) {
        if (IdTitleSelected >= 0 && IdTitleSelected < static_cast<int>(titles.size()))
            return titles[static_cast<std::size_t>(IdTitleSelected)].title;
        // A saved choice beyond the list (a shorter list in a newer build) shows the default.
        engine::Log::Warning("GameModel: the chosen title " + std::to_string(IdTitleSelected) +
                             " does not exist; the default title is shown");
        return titles.front().title;
    }
    // Searches from the end, so the last entry within reach wins: with unlock levels 1, 5 and 10,
    // a level 7 player gets index 1. Entry 0 is the fallback and needs no level check.
    for (int i = static_cast<int>(titles.size()) - 1; i >= 1; --i) {
        if (titles[static_cast<std::size_t>(i)].levelUnLock <= LevelUser) {
            IdTitleSelected = i;
            return titles[static_cast<std::size_t>(i)].title;
        }
    }
    return titles.front().title;
}

int GameModel::GetIDTitleChange() const {
    return engine::Settings().HasKey(KEY_FIRST_AUTOCHANGE) ? IdTitleSelected : 0;
}

void GameModel::AddTrophy(int value) {
    TotalTrophy += value;
    engine::Log::Info("windaily");
}

// Moves the level alone: experience stays as it is and OnLevelUp is not raised.
void GameModel::AddLevelUserForCheat(int amount) {
    const int maxLevel = LevelTable().MaxLevelUser;
    if (LevelUser < maxLevel)
        LevelUser = std::min(LevelUser + amount, maxLevel);
}

void GameModel::CheatLevel(int lv) {
    const int maxLevel = LevelTable().MaxLevelUser;
    if (LevelUser < maxLevel)
        LevelUser = std::clamp(lv, 1, maxLevel);
}

// Loads saved progress without raising OnLevelUp. Negative experience becomes 0, but an amount
// above the requirement is kept and counts at the next AddExpUser.
void GameModel::InitDataUser(int level, int exp) {
    const int maxLevel = LevelTable().MaxLevelUser;
    if (level < 1 || level > maxLevel) {
        engine::Log::Warning("GameModel: level " + std::to_string(level) + " is outside 1.." +
                             std::to_string(maxLevel) + " and is brought inside");
        level = std::clamp(level, 1, maxLevel);
    }
    LevelUser = level;
    ExpUser = std::max(exp, 0);
}

}  // namespace Morvik::Spider::MVC
