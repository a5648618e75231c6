// A restart into the stored game on the real board views, played on by pointer input.
#include "board/board_fixture.h"
#include "resume_fixture.h"

namespace resume_test {
namespace {

class ResumeBoardTest : public board_test::BoardTest {
  protected:
    void SetUp() override {
        engine::DataFolder::SetPath(folder_.Path());
        ZUserData::EncryptionUtil::ResetKey();
        // Recorded on a throwaway session before the board's own controller is made.
        script_ = KnownWinScript();
        BoardTest::SetUp();
        LoadProfile();
    }
    void TearDown() override {
        BoardTest::TearDown();
        MVC::GameModel::ResetInstance();
        MVC::GameModelProfile::ResetInstance();
        engine::DataFolder::SetPath("");
    }
    // Start-up's profile load into the fresh model.
    static void LoadProfile() {
        MVC::GameModelProfile::ResetInstance();
        MVC::GameModelProfile& flows = MVC::GameModelProfile::Instance();
        if (!flows.LoadProfileData())
            flows.ParseProfileDataToModel();
    }
    // A new process: a new engine, views, model and controller, the profile read from disk.
    void Restart() {
        engineLoop.reset();
        platform.reset();
        Start(1080, 1920, false);
        LoadProfile();
    }
    // One line of the winning script by pointer, waiting as a player would.
    void PlayLine(const std::string& line) {
        if (line == "d") {
            TapStock();
        } else {
            int card = 0, pile = 0;
            ASSERT_EQ(std::sscanf(line.c_str(), "m %d %d", &card, &pile), 2) << line;
            HoldCardAt(card, PileDropPoint(pile));
            Release();
        }
        for (int i = 0; i < 600 && !IsIdle() && !Model().IsWinGame(); ++i)
            RunFrame();
        ASSERT_TRUE(IsIdle() || Model().IsWinGame()) << "after " << line;
        RunSeconds(0.3);
    }
    void PlayLines(std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to && i < script_.size(); ++i)
            ASSERT_NO_FATAL_FAILURE(PlayLine(script_[i]));
    }
    static std::string BoardJson() { return Data::Json(Model().DeckData).dump(); }

    test_support::TempFolder folder_;
    std::vector<std::string> script_;
};

TEST_F(ResumeBoardTest, TheStoredGameIsShownAtOnceUndoesAndIsWonByPointer) {
    StartDeal(controller_test::KnownWinDealText());
    ASSERT_TRUE(Settle());
    const std::size_t firstDeal =
        static_cast<std::size_t>(std::find(script_.begin(), script_.end(), "d") - script_.begin());
    const std::size_t split = firstDeal + 2;
    PlayLines(0, split);
    const std::string board = BoardJson();
    const Data::ResultData result = Model().MyResult;
    Model().OnApplicationPause(true);

    Restart();
    EXPECT_EQ(MVC::ResumeStart::StartGame([] { Hud().ResumeGame(); }),
              MVC::ResumeStart::Outcome::Resumed);
    RunFrames(2);
    EXPECT_EQ(BoardJson(), board);
    EXPECT_EQ(Model().MyResult, result);
    EXPECT_TRUE(IsIdle()) << "the resumed board takes input at once, with no deal-in";
    for (const Data::PileData& pile : Model().DeckData.ListPile) {
        for (const Data::CardRef& card : pile.ListCardInPile)
            EXPECT_NE(View(card->ID), nullptr) << "card " << card->ID << " has its view";
    }

    // The undo button takes the last deal back into the stock; dealing again goes on.
    const std::size_t steps = Model().gameState.moveHistory.size();
    PressButton(2);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Model().gameState.moveHistory.size(), steps - 1);
    EXPECT_EQ(Model().TotalStockDeck, 4);
    PlayLines(split - 1, script_.size());
    RunSeconds(2);
    EXPECT_TRUE(Model().IsWinGame());
    EXPECT_EQ(presentation->fxWinningCount, 1);
}

}  // namespace
}  // namespace resume_test
