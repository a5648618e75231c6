// The game in progress across restarts: saved at a pause or quit, taken back at the next start.
#include <algorithm>

#include "resume_fixture.h"

namespace resume_test {
namespace {

// Where the script's stock deals begin.
std::size_t FirstDeal(const std::vector<std::string>& script) {
    // The index is also the number of commands before the first deal, so Play(0, index) stops just
    // short of it. A script without a deal gives its full length.
    return static_cast<std::size_t>(std::find(script.begin(), script.end(), "d") - script.begin());
}

// Where a game is left: after two deals (a hint and an undo used), or with four runs home.
struct StopCase {
    // Becomes the suffix of the test's name, so it must be unique in the suite and hold only
    // letters, digits and underscores.
    const char* name;
    // Turns the recorded script into the number of lines to play. It is a function because the
    // script is known only once SetUp has run, long after the cases are built.
    std::function<std::size_t(const std::vector<std::string>&)> stop;
    // How many foundations must hold cards after the restart.
    int runsHome;
};

class StopTest : public ResumeTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopTest, APartlyPlayedGameComesBackExactlyAndUndoesToTheDeal) {
    ASSERT_FALSE(Boot()) << "a first start has nothing to resume";
    StartKnownDeal();
    const std::string dealt = WithoutLastPile(Data::Json(Model().DeckData));
    const std::size_t split = GetParam().stop(script_);
    Play(0, split);
    // The hint and the undo make their counters part of what must survive. The undo takes back the
    // last script line, and the deal then adds a step of its own.
    for (const char* line : {"h", "u", "d"})
        ASSERT_TRUE(session_->Execute(line));
    // 347.25 has an exact binary form, so the text comparison of the result does not hang on
    // rounding.
    Model().MyResult.Time = 347.25;  // the HUD's clock ran while the player played
    // Guards against an empty proof: with a short history the walk back below would show little.
    ASSERT_GT(Model().gameState.moveHistory.size(), 10u);
    // The texts are taken before the restart because Boot replaces the model they come from.
    const std::string board = BoardJson(), state = StateJson(), result = ResultJson();
    const int dealsLeft = Model().TotalStockDeck;
    Pause();

    ASSERT_TRUE(Boot());
    EXPECT_EQ(BoardJson(), board);
    EXPECT_EQ(StateJson(), state) << "the undo history and the deal's flags";
    EXPECT_EQ(ResultJson(), result) << "score, time, moves, undos and hints";
    EXPECT_EQ(Model().TotalStockDeck, dealsLeft);
    // The views are rebuilt apart from the model, so their stock count is compared as well.
    EXPECT_EQ(session_->View().stockViews, dealsLeft);
    EXPECT_EQ(Model().DicCard.size(), 104u) << "the cards of the runs home can come back";
    int home = 0;
    for (const Data::Foundation& foundation : Model().DeckData.ListFoundation)
        home += foundation.IsEmpty() ? 0 : 1;
    EXPECT_EQ(home, GetParam().runsHome);

    // Undo is available and walks all the way back to the dealt board.
    std::size_t guard = 0;
    // The guard stops the loop after 200 undos, so a history that does not shrink fails the check
    // below instead of hanging the test.
    while (!Model().gameState.moveHistory.empty() && guard++ < 200)
        ASSERT_TRUE(session_->Execute("u"));
    EXPECT_TRUE(Model().gameState.moveHistory.empty());
    EXPECT_EQ(WithoutLastPile(Data::Json(Model().DeckData)), dealt);
}

// The first case counts lines, not deals: with the first "d" at index 5 it plays 7 lines, that
// deal and the line after it. The second stops three lines before the win.
INSTANTIATE_TEST_SUITE_P(
    Cases, StopTest,
    ::testing::Values(StopCase{"AfterTwoDeals", [](const auto& s) { return FirstDeal(s) + 2; }, 0},
                      StopCase{"WithRunsHome", [](const auto& s) { return s.size() - 3; }, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResumeTest, AResumedGameIsWonFromWhereItStoppedAndThenANewDealFollows) {
    ASSERT_FALSE(Boot());
    StartKnownDeal();
    const std::size_t split = FirstDeal(script_) + 1;
    Play(0, split);
    Model().OnApplicationQuit();

    ASSERT_TRUE(Boot());
    // The script goes on at the index where it stopped. Play asserts every command, so a board
    // that came back different is likely to show up here as a refused move.
    Play(split, script_.size());
    EXPECT_TRUE(Model().IsWinGame());
    Pause();
    // A won board holds no cards: the next start deals a new game.
    EXPECT_FALSE(Boot());
    // The callback is empty because it is meant for a resumed game, and the expected outcome is a
    // new deal.
    EXPECT_EQ(MVC::ResumeStart::StartGame([] {}), MVC::ResumeStart::Outcome::NewDeal);
    EXPECT_TRUE(Model().isHaveMap());
    EXPECT_TRUE(Model().gameState.moveHistory.empty());
}

TEST_F(ResumeTest, AResumedDailyGameKeepsItsFlagsAndCountsItsWinOnce) {
    ASSERT_FALSE(Boot());
    StartKnownDeal();
    const Utils::DateTime day(2026, 3, 7);
    // This reference belongs to the model before the restart. After Boot the checks go through
    // Model() again.
    MVC::GameState& daily = Model().gameState;
    daily.isDailyChallenge = true;
    daily.SetDateTimeSelected(day);
    daily.TrackingGameMode = "daily";
    daily.NameMap = "Data/DailyChallenge/Map_7";
    daily.Winrate = "9.2";
    // Taken before the win so that the later checks measure the difference and do not depend on
    // the starting number.
    const int trophies = Model().TotalTrophy;
    const std::size_t split = FirstDeal(script_);
    Play(0, split);
    const std::string state = StateJson();
    Pause();

    ASSERT_TRUE(Boot());
    EXPECT_EQ(StateJson(), state);
    EXPECT_TRUE(Model().gameState.isDailyChallenge);
    EXPECT_EQ(Model().gameState.DateTimeSelected(), day);
    Play(split, script_.size());
    ASSERT_TRUE(Model().IsWinGame());
    (void)session_->Scheduler().RunUntilIdle();
    EXPECT_EQ(Model().TotalTrophy, trophies + 1);
    // The size is asserted first because the next line indexes the second month. The day list
    // starts at 0, so 7 March is entry 6.
    ASSERT_EQ(Model().ListDataChallengeMonth.size(), 2u);
    EXPECT_TRUE(Model().ListDataChallengeMonth[1]->ListDayChallengeData[6].IsUnlocked);
    // Stores the won game, so the next start would show a second count if loading the profile
    // repeated the reward.
    Pause();

    EXPECT_FALSE(Boot());
    EXPECT_EQ(Model().TotalTrophy, trophies + 1) << "the win is counted once, and kept";
    EXPECT_TRUE(Model().ListDataChallengeMonth[1]->ListDayChallengeData[6].IsUnlocked);
}

TEST_F(ResumeTest, ASaveTakenMidMoveResumesWithTheMoveFinished) {
    ASSERT_FALSE(Boot());
    StartKnownDeal();
    // The known script's first move leaves pile 8 with a face-down top card until the card
    // lands; the player quits while it glides.
    const std::string first = script_.front();
    int card = 0, pile = 0;
    ASSERT_EQ(std::sscanf(first.c_str(), "m %d %d", &card, &pile), 2);
    // The drag only starts the move. The work it queued waits for RunUntilIdle, so the quit in
    // between saves a half-finished board.
    ASSERT_TRUE(session_->View().DragCardToPile(card, pile));
    Model().OnApplicationQuit();
    // The old session is now run to its end to get the reference. The stored file still holds the
    // moment of the quit, and the resumed game must arrive at the same board and score.
    ASSERT_TRUE(session_->Scheduler().RunUntilIdle());
    const std::string finished = BoardJson();
    const std::string result = ResultJson();

    engine::LogCapture log;
    ASSERT_TRUE(Boot());
    EXPECT_EQ(BoardJson(), finished);
    EXPECT_EQ(ResultJson(), result) << "the flip scores as it would have";
    // The warning shows that the card was turned during the resume, so the save really was taken
    // before the flip.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "turned up"));
}

TEST_F(ResumeTest, ASaveTakenAsTheWinningRunLandsResumesIntoTheWin) {
    ASSERT_FALSE(Boot());
    StartKnownDeal();
    Play(0, script_.size() - 1);
    int card = 0, pile = 0;
    ASSERT_EQ(std::sscanf(script_.back().c_str(), "m %d %d", &card, &pile), 2);
    ASSERT_TRUE(session_->View().DragCardToPile(card, pile));
    Model().OnApplicationQuit();  // before the card lands and its run goes home
    // Read while the last move is still pending, so the win is not yet in the number.
    const int wins = Model().TotalDealWin();

    ASSERT_TRUE(Boot());
    // The resumed game still has its winning steps queued, and they must run before the win can be
    // checked.
    ASSERT_TRUE(session_->Scheduler().RunUntilIdle());
    EXPECT_TRUE(Model().IsWinGame());
    EXPECT_EQ(session_->View().cinematicCount, 1);
    EXPECT_EQ(Model().TotalDealWin(), wins + 1);
}

// The points where the game is written: a pause, a quit, the quit dialog's yes. Coming back from
// a pause writes nothing.
struct SavePointCase {
    const char* name;
    // Looks up the singleton when called, not when the case is built, so it acts on the model that
    // Boot has made.
    std::function<void()> save;
    // Whether the action must write the profile.
    bool stores;
};

class SavePointTest : public ResumeTest, public ::testing::WithParamInterface<SavePointCase> {};

TEST_P(SavePointTest, StoresTheGameInProgress) {
    ASSERT_FALSE(Boot());
    StartKnownDeal();
    Play(0, 3);
    Pause();
    Play(3, 7);
    const std::string board = BoardJson();
    GetParam().save();
    ASSERT_TRUE(Boot());
    // The earlier pause stored 3 moves and 4 more followed. A save point that writes brings back
    // 7, while one that does not leaves the older save of 3 in place.
    EXPECT_EQ(Model().gameState.moveHistory.size(), GetParam().stores ? 7u : 3u);
    if (GetParam().stores) {
        EXPECT_EQ(BoardJson(), board);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SavePointTest,
    ::testing::Values(
        SavePointCase{"Pause", [] { MVC::GameModel::Instance().OnApplicationPause(true); }, true},
        SavePointCase{"Quit", [] { MVC::GameModel::Instance().OnApplicationQuit(); }, true},
        SavePointCase{"QuitDialog", [] { MVC::GameController::Instance().SaveProfileUser(); },
                      true},
        SavePointCase{"BackFromPause", [] { MVC::GameModel::Instance().OnApplicationPause(false); },
                      false}),
    [](const auto& info) { return std::string(info.param.name); });

// A stored game that cannot be taken back: a new deal starts, the player keeps the rest.
struct DamagedGameCase {
    const char* name;
    const char* key;  // the embedded text that is damaged
    // Receives the embedded text already parsed and changes it in place.
    std::function<void(Data::Json&)> damage;
    // Part of the error line that the failed resume must log.
    const char* logged;
};

class DamagedGameTest : public ResumeTest, public ::testing::WithParamInterface<DamagedGameCase> {};

TEST_P(DamagedGameTest, StartsANewDealWithALogLineAndKeepsLevelAndTrophies) {
    ASSERT_FALSE(Boot());
    StartKnownDeal();
    Play(0, 6);
    // Three different values, so fields mixed up on loading would show.
    Model().LevelUser = 7;
    Model().TotalTrophy = 3;
    Model().IdThemeSelected = 2;
    Pause();
    // Only the embedded text is changed and the record is enciphered again, so the profile still
    // loads and just the game in it is bad.
    EditEmbedded(GetParam().key, GetParam().damage);

    engine::LogCapture log;
    EXPECT_FALSE(Boot());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, GetParam().logged)) << GetParam().name;
    // The callback fails the test if it runs, since it is called only to resume a game.
    EXPECT_EQ(MVC::ResumeStart::StartGame([] { FAIL() << "nothing to resume"; }),
              MVC::ResumeStart::Outcome::NewDeal);
    EXPECT_TRUE(Model().isHaveMap()) << "a new deal is on the board";
    EXPECT_EQ(Model().LevelUser, 7);
    EXPECT_EQ(Model().TotalTrophy, 3);
    EXPECT_EQ(Model().IdThemeSelected, 2);
}

// Copying an ID keeps the number of cards at 104, so counting alone would not find it, while the
// erased card leaves 103. Card 500 lies outside the IDs 0 to 103.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedGameTest,
    ::testing::Values(
        DamagedGameCase{"RepeatedCard", "DeskDataJson",
                        [](Data::Json& board) {
                            board["ListPile"][0]["ListCardInPile"][0]["ID"] =
                                board["ListPile"][1]["ListCardInPile"][0]["ID"];
                        },
                        "fails its checks"},
        DamagedGameCase{"CardMissing", "DeskDataJson",
                        [](Data::Json& board) { board["ListPile"][3]["ListCardInPile"].erase(0); },
                        "fails its checks"},
        DamagedGameCase{"UndoStepOffTheBoard", "GamestateJson",
                        [](Data::Json& state) { state["moveHistory"][0]["IdCard"] = 500; },
                        "undo history is damaged"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResumeTest, AnUnreadableProfileFileFallsBackToItsBackupCopy) {
    ASSERT_FALSE(Boot());
    StartKnownDeal();
    Play(0, 4);
    Model().LevelUser = 5;
    Pause();
    Play(4, 8);
    Model().LevelUser = 6;
    Pause();  // the save before becomes the backup
    // The main file held level 6 and 8 moves. The backup holds the save before it, so level 5 and
    // 4 moves below prove which file was read.
    std::ofstream(ProfilePath(), std::ios::trunc) << "not a record";

    engine::LogCapture log;
    EXPECT_TRUE(Boot()) << "the backup's game is resumed";
    EXPECT_FALSE(log.Lines().empty());
    EXPECT_EQ(Model().LevelUser, 5);
    EXPECT_EQ(Model().gameState.moveHistory.size(), 4u);
}

}  // namespace
}  // namespace resume_test
