// Score, bonus and best result; experience, levels and titles.
#include <gtest/gtest.h>

#include "config/config_manager.h"
#include "model_test_support.h"

using namespace model_test;
using Morvik::Spider::Data::LevelInfo;
using Morvik::Spider::Data::ResultData;
using Morvik::Spider::MVC::GameModel;

namespace {

// The expected values fit (K / (time + K) + 1) * (1000 - moves), with K twice averageMoves and
// nothing below zero. With averageMoves 0 the fraction vanishes, and 150 moves in 300 seconds give
// 1000 - 150 = 850.
struct BonusCase {
    int moves;
    double time;
    int averageMoves;
    int bonus;
    // GoogleTest finds this by argument lookup and prints the case in words instead of raw bytes.
    friend void PrintTo(const BonusCase& c, std::ostream* out) {
        *out << c.moves << " moves, " << c.time << " s, reference " << c.averageMoves;
    }
};

// ModelTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class BonusTest : public ModelTest, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(BonusTest, FollowsTheTimeAndMoveFormula) {
    model().MyResult.Moves = GetParam().moves;
    model().MyResult.Time = GetParam().time;
    model().AverageMoveOfTool = GetParam().averageMoves;
    EXPECT_EQ(model().CaculateBonusScore(), GetParam().bonus);
    // The bonus is both returned and kept in the model, and the two must agree.
    EXPECT_EQ(model().BonusScore, GetParam().bonus);
}

// At 1200 moves the second factor is -200, so the result is held at zero; at 1000 it is exactly
// zero. With time and reference both zero the fraction is 0 / 0, which has to be caught before it
// becomes a number.
INSTANTIATE_TEST_SUITE_P(Wins, BonusTest,
                         ::testing::Values(BonusCase{150, 300, 0, 850},  // the usual case
                                           BonusCase{1200, 300, 0, 0},   // never below zero
                                           BonusCase{1000, 300, 0, 0},
                                           BonusCase{150, 0, 0, 0},  // 0/0: no bonus
                                           // K = 200: (200 / 300 + 1) * 900 = 1500
                                           BonusCase{100, 100, 100, 1500},
                                           // (200 / 200 + 1) * 900, time zero
                                           BonusCase{100, 0, 100, 1800}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(ModelTest, FinalScoreAddsTheBonusAndBecomesThePlayScore) {
    model().AddPlayScore(540);
    model().AddPlayScore(-10);
    model().MyResult.Moves = 150;
    // The time has no effect here: no reference is set, so the bonus is 1000 - 150 = 850 for 412
    // seconds just as for 300.
    model().MyResult.Time = 412;
    EXPECT_EQ(model().CaculateFinalScore(), 530 + 850);
    EXPECT_EQ(model().FinalScore, 1380);
    // The sum replaces the play score in MyResult, so code that runs after this call sees 1380
    // there and no longer 530.
    EXPECT_EQ(model().MyResult.PlayScore, 1380);
}

// One finished game set against the fixed best of the test; `replaces` is the answer expected both
// from the rule and from the saving.
struct BestCase {
    const char* name;
    ResultData now;
    bool replaces;
    friend void PrintTo(const BestCase& c, std::ostream* out) { *out << c.name; }
};

class BestResultTest : public ModelTest, public ::testing::WithParamInterface<BestCase> {};

// The stored best and the result screen's "new best" follow one rule: score first, then fewer
// moves, then fewer whole seconds; an equal result is not a new best.
TEST_P(BestResultTest, ReplacesOnAHigherScoreOrFewerMovesOrAFasterTie) {
    model().HighestResult = {500, 300, 120, 0, 0};
    model().MyResult = GetParam().now;
    // Asked before the save, since SaveHighestResult may overwrite HighestResult and the game
    // would then be compared with itself.
    EXPECT_EQ(Morvik::Spider::Data::IsNewBest(GetParam().now, model().HighestResult),
              GetParam().replaces)
        << "the result screen's rule, " << GetParam().name;
    // A non-zero Undo shows that the stored best drops it: the expected record has zero there.
    model().MyResult.Undo = 3;
    model().SaveHighestResult();
    const ResultData expected =
        GetParam().replaces
            ? ResultData{GetParam().now.PlayScore, GetParam().now.Time, GetParam().now.Moves, 0, 0}
            : ResultData{500, 300, 120, 0, 0};
    EXPECT_EQ(model().HighestResult, expected) << GetParam().name;
    // A game that is no new best must not write the key at all. The check relies on the empty
    // settings store that SetUp installs for each test.
    EXPECT_EQ(engine::Settings().HasKey(GameModel::KEY_HIGHEST_RESULT), GetParam().replaces);
}

// Seconds are cut, not rounded: 299.5 counts as 299 and beats 300, while 300.6 counts as 300 and
// only ties. The names hold spaces and commas, which GoogleTest does not allow in test names, so
// the index is used instead.
INSTANTIATE_TEST_SUITE_P(
    Results, BestResultTest,
    ::testing::Values(BestCase{"lower score, fewer moves", {480, 400, 110, 0, 0}, false},
                      BestCase{"lower score, more moves", {480, 200, 130, 0, 0}, false},
                      BestCase{"higher score, many moves", {520, 900, 300, 0, 0}, true},
                      BestCase{"same score, fewer moves", {500, 900, 119, 0, 0}, true},
                      BestCase{"same score, more moves", {500, 10, 121, 0, 0}, false},
                      BestCase{"same, shorter time", {500, 250, 120, 0, 0}, true},
                      BestCase{"same, same time", {500, 300, 120, 0, 0}, false},
                      BestCase{"same, half a second shorter", {500, 299.5, 120, 0, 0}, true},
                      BestCase{"same, a fraction longer", {500, 300.6, 120, 0, 0}, false},
                      BestCase{"same, longer time", {500, 301, 120, 0, 0}, false}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(ModelTest, BestResultIsReadBackAtTheNextStart) {
    model().MyResult = {700, 321.5, 90, 2, 5};
    model().SaveHighestResult();
    EXPECT_EQ(engine::Settings().GetString(GameModel::KEY_HIGHEST_RESULT),
              R"({"PlayScore":700,"Time":321.5,"Moves":90,"Undo":0,"Hint":0})");
    // Drops the model but keeps the settings store, so the values checked next can only come from
    // the stored text.
    GameModel::ResetInstance();
    EXPECT_EQ(model().HighestResult, (ResultData{700, 321.5, 90, 0, 0}));
}

TEST_F(ModelTest, ADamagedBestResultIsLoggedAndStartsFromZero) {
    engine::Settings().SetString(GameModel::KEY_HIGHEST_RESULT, "{\"PlayScore\": 7");
    // The capture has to be in place before the model is built again, because the stored text is
    // read on that path.
    engine::LogCapture log;
    GameModel::ResetInstance();
    EXPECT_EQ(model().HighestResult, ResultData{});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Key_Highest_Result"));
    EXPECT_EQ(engine::Settings().GetString(GameModel::KEY_HIGHEST_RESULT), "{\"PlayScore\": 7")
        << "the stored text is left for a later look";
}

// The level table of the shipped configuration.
const Config::LevelUserConfigManager& Levels() {
    return Config::ConfigManager::Instance().LevelUserConfig;
}

TEST_F(ModelTest, ExperienceCrossesAtMostOneLevelPerWin) {
    // Thresholds come from the table, so the test holds when the numbers change. Index 0 is what
    // level 1 needs to reach level 2.
    const int first = Levels().ListLevelRequiredXP[0];
    const int second = Levels().ListLevelRequiredXP[1];
    std::vector<int> levelUps;
    model().OnLevelUp.Subscribe([&](int level) { levelUps.push_back(level); });
    model().InitDataUser(1, first - 10);
    LevelInfo before, after;
    // The total is (first - 10) + (first + second + 50). Taking off `first` leaves first + second
    // + 40, which is enough for level 3 as well, yet the level stops at 2.
    model().AddExpUser(first + second + 50, before, after);
    EXPECT_EQ(before, (LevelInfo{1, first - 10, first}));
    EXPECT_EQ(after, (LevelInfo{2, first + second + 40, second})) << "the rest stays as experience";
    EXPECT_EQ(levelUps, (std::vector<int>{2}));
    EXPECT_EQ(model().GetLevelInfo(), after);

    // Even five points release the next level, since the surplus is still there: first + second +
    // 45 less `second` leaves first + 45 at level 3.
    model().AddExpUser(5, before, after);
    EXPECT_EQ(after, (LevelInfo{3, first + 45, Levels().ListLevelRequiredXP[2]}));
}

TEST_F(ModelTest, AtTheTopLevelNoExperienceIsAdded) {
    const int top = Levels().MaxLevelUser;
    model().InitDataUser(top, 30);
    LevelInfo before, after;
    model().AddExpUser(500, before, after);
    EXPECT_EQ(before, (LevelInfo{top, 0, 0}));
    EXPECT_EQ(after, (LevelInfo{top, 0, 0}));
    // The reported experience is 0 at the top level, but the model keeps its own 30; the zeros
    // belong only to the LevelInfo values.
    EXPECT_EQ(model().ExpUser, 30);
    model().AddLevelUserForCheat(3);
    EXPECT_EQ(model().LevelUser, top);
}

TEST_F(ModelTest, LevelsOutsideTheTableAreBroughtInside) {
    engine::LogCapture log;
    model().InitDataUser(Levels().MaxLevelUser + 40, 10);
    EXPECT_EQ(model().LevelUser, Levels().MaxLevelUser);
    // Both values are out of range: level 0 rises to 1, the lowest level, and negative experience
    // becomes 0.
    model().InitDataUser(0, -5);
    EXPECT_EQ(model().LevelUser, 1);
    EXPECT_EQ(model().ExpUser, 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "outside"));
    model().CheatLevel(7);
    EXPECT_EQ(model().LevelUser, 7);
}

// The title list belongs to the ConfigManager singleton, which ModelTest does not reset. It is
// therefore swapped for three known titles, unlocked at levels 1, 5 and 10, and put back
// afterwards so that later tests see the configured list.
class TitleTest : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        saved = Config::ConfigManager::Instance().titlesData.item;
        Config::ConfigManager::Instance().titlesData.item = {
            {"Beginner", "", 1}, {"Climber", "", 5}, {"Expert", "", 10}};
    }
    void TearDown() override {
        Config::ConfigManager::Instance().titlesData.item = saved;
        ModelTest::TearDown();
    }
    std::vector<Config::TitleUnit> saved;
};

TEST_F(TitleTest, WithoutAChoiceTheBestUnlockedTitleIsShownAndSelected) {
    const struct {
        int level;
        const char* title;
        int selected;
    } cases[] = {{1, "Beginner", 0}, {4, "Beginner", 0}, {5, "Climber", 1},
                 {7, "Climber", 1},  {10, "Expert", 2},  {60, "Expert", 2}};
    for (const auto& c : cases) {
        // The call below stores its own choice in this field, so it is cleared before each level
        // to keep the cases independent.
        model().IdTitleSelected = 0;
        model().LevelUser = c.level;
        EXPECT_EQ(model().GetAuToChangeTitleName(), c.title) << "level " << c.level;
        EXPECT_EQ(model().IdTitleSelected, c.selected) << "level " << c.level;
        // Stays 0 even when title 2 was selected automatically; in the next test a title picked by
        // hand is reported here.
        EXPECT_EQ(model().GetIDTitleChange(), 0);
    }
}

TEST_F(TitleTest, AHandPickedTitleStays) {
    engine::Settings().SetString(GameModel::KEY_FIRST_AUTOCHANGE, "1");
    // Level 12 would give "Expert" automatically, so getting "Climber" proves that the picked
    // title wins.
    model().LevelUser = 12;
    model().SelectTitle(1);
    EXPECT_EQ(model().GetAuToChangeTitleName(), "Climber");
    EXPECT_EQ(model().GetIDTitleChange(), 1);
    model().SelectTitle(9);
    // Capturing starts after SelectTitle, so the warning must come from looking the title up, not
    // from choosing it.
    engine::LogCapture log;
    EXPECT_EQ(model().GetAuToChangeTitleName(), "Beginner") << "a choice beyond the list";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "title 9"));
}

TEST_F(TitleTest, ANewTitleIsFlaggedOnlyAtItsUnlockLevel) {
    model().LevelUser = 5;
    EXPECT_TRUE(model().CheckUnLockNewTitle());
    model().SetNewTitle();
    EXPECT_TRUE(model().IsNewNotiTitle);
    // Clears the flag raised at level 5; otherwise the last check could not tell an old flag from
    // a new one. Level 6 unlocks nothing itself, although "Climber" is already open.
    model().SetShowNotiTitle(false);
    model().LevelUser = 6;
    model().SetNewTitle();
    EXPECT_FALSE(model().CheckUnLockNewTitle());
    EXPECT_FALSE(model().IsNewNotiTitle);
}

TEST_F(ModelTest, TrophiesAreCountedAndLogged) {
    engine::LogCapture log;
    model().AddTrophy(1);
    model().CheatTrophy(4);
    // Both calls add to the same total, which starts at zero with the fresh model: 1 + 4 = 5.
    EXPECT_EQ(model().TotalTrophy, 5);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "windaily"));
}

}  // namespace
