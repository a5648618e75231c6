// The ten win cinematics played on a real won board: the result at 4 s, the clean board of the
// next deal, the turn of the screen mid-cinematic and ids that are not cinematics.
#include "cinematic/cinematic_fixture.h"
#include "cinematic/circle_card_cinematic.h"
#include "cinematic/spider_view.h"

namespace cinematic_test {
namespace {

struct CinematicCase {
    int id;
    const char* name;
};
// GoogleTest finds this by argument-dependent lookup and uses it to show a parameter by name
// instead of as raw bytes, so it must stay in the namespace of the type.
void PrintTo(const CinematicCase& c, std::ostream* os) {
    *os << c.name;
}

class EveryCinematic : public CinematicTest, public ::testing::WithParamInterface<CinematicCase> {};

// What the player must see under way for each cinematic, 2 s into it.
void ExpectUnderWay(CinematicTest& test, int id) {
    Cinematic::CinematicManager& m = CinematicTest::Manager();
    int inCinematic = 0, visible = 0;
    for (UI::CardView* card : test.wonCards) {
        inCinematic += m.IsCinematicObject(card->Object()) ? 1 : 0;
        // A card counts as visible only if it is active and more than half opaque, so cards hidden
        // by deactivation and cards faded out are treated alike.
        visible +=
            card->Object().ActiveInHierarchy() && card->Picture().GetColor().a > 0.5f ? 1 : 0;
    }
    // 104 is eight runs of thirteen cards, the whole won board.
    EXPECT_EQ(inCinematic, 104) << "every card is handed to the cinematic";
    switch (id) {
        case 0:
            EXPECT_TRUE(m.Spider().Object().ActiveSelf());
            EXPECT_EQ(visible, 0) << "the cards slid together and vanished";
            break;
        case 6:
            EXPECT_TRUE(m.Circle().Object().ActiveSelf());
            // State 1 is the running circle; the clean-board check expects it to be back at 0
            // after the next deal.
            EXPECT_EQ(m.Circle().State(), 1);
            EXPECT_EQ(visible, 0);
            break;
        case 7:
        case 8:
        case 9:
            EXPECT_GT(m.PreparedView().ShownFaces(), 40) << "the figure is made of card faces";
            EXPECT_EQ(visible, 0);
            break;
        // Ids 1 to 5 move the real cards, so over 50 of the 104 must be seen. The bound is loose
        // so that it does not depend on the exact pose at 2 s.
        default:
            EXPECT_GT(visible, 50) << "the cards themselves make the motion";
            break;
    }
}

TEST_P(EveryCinematic, OpensTheResultAtFourSecondsAndLeavesTheNextDealClean) {
    const CinematicCase c = GetParam();
    // The id has to be fixed before the winning drop, because the win itself starts the cinematic.
    Manager().SetTestIndex(c.id);
    WinByPointer();
    RunUntil(2);
    EXPECT_EQ(Manager().PlayingId(), c.id);
    EXPECT_TRUE(Manager().HasActivity());
    ExpectUnderWay(*this, c.id);
    // The checks at 3.9 s and 4.2 s bracket the 4 s mark, and the one at 7 s catches a second
    // request. All times count from the frame in which the win was seen, at 60 frames a second.
    RunUntil(3.9);
    EXPECT_EQ(ResultPopups(), 0) << "the result waits for the cinematic";
    RunUntil(4.2);
    EXPECT_EQ(ResultPopups(), 1);
    RunUntil(7);
    EXPECT_EQ(ResultPopups(), 1) << "asked for once";

    // The player takes a new deal from the result.
    Controller().InitGamePlaySceneWithNameForToolCheat("Data/Type1/Map_1_0");
    // The new deal needs time to finish its own motion, since the clean-board check rejects any
    // formerly won card that is still being tweened.
    RunSeconds(3);
    ExpectCleanBoard();
    EXPECT_TRUE(Settle());
}

INSTANTIATE_TEST_SUITE_P(Cinematics, EveryCinematic,
                         ::testing::Values(CinematicCase{0, "Spider"}, CinematicCase{1, "Lines"},
                                           CinematicCase{2, "RotatingStar"},
                                           CinematicCase{3, "Clock"}, CinematicCase{4, "Square"},
                                           CinematicCase{5, "Triangle"}, CinematicCase{6, "Circle"},
                                           CinematicCase{7, "ThumbsUp"}, CinematicCase{8, "Star"},
                                           CinematicCase{9, "Face"}),
                         [](const ::testing::TestParamInfo<CinematicCase>& info) {
                             // The name becomes part of the test's name, so each must be unique
                             // and made of letters, digits or underscores.
                             return info.param.name;
                         });

// A turn of the screen while each kind of cinematic plays (a loop, a figure, a prepared picture).
class TurnMidCinematic : public CinematicTest, public ::testing::WithParamInterface<int> {};

TEST_P(TurnMidCinematic, OpensTheResultAtOnceAndOnlyOnce) {
    Manager().SetTestIndex(GetParam());
    WinByPointer();
    RunUntil(1.5);
    ASSERT_EQ(ResultPopups(), 0);
    // The test starts in portrait, so false turns the screen to landscape. Three frames later only
    // about 1.55 s have passed, so a result shown now cannot come from the 4 s timer.
    platform->Rotate(false);
    RunFrames(3);
    EXPECT_EQ(ResultPopups(), 1) << "the result opens as the screen turns";
    EXPECT_FALSE(Manager().HasActivity()) << "the cinematic ended with the turn";
    for (UI::CardView* card : wonCards)
        EXPECT_FALSE(card->Object().ActiveInHierarchy()) << "no half-finished motion behind it";
    platform->Rotate(true);
    // Six more seconds reach about 7.5 s after the win, well beyond the moment when the timer
    // would have asked for the result.
    RunSeconds(6);
    EXPECT_EQ(ResultPopups(), 1) << "neither the second turn nor the 4 s timer asks again";

    // The next deal, straight from the HUD.
    StartDealFile("Data/Type1/Map_1_0");
    ExpectCleanBoard();
}

INSTANTIATE_TEST_SUITE_P(Cinematics, TurnMidCinematic, ::testing::Values(1, 2, 4, 6, 8));

// A new deal started while the cinematic still plays (a developer shortcut, a menu) stops it
// there: the board comes back clean and no result opens over the new deal.
class NewDealMidCinematic : public CinematicTest, public ::testing::WithParamInterface<int> {};

// The deal arrives at 2 s, before the result is due. The two waits of 3 s carry the test to about
// 8 s, so a result request left pending from the old win would have shown up.
TEST_P(NewDealMidCinematic, StopsItCleanlyAndDropsTheResult) {
    Manager().SetTestIndex(GetParam());
    WinByPointer();
    RunUntil(2);
    Controller().InitGamePlaySceneWithNameForToolCheat("Data/Type1/Map_1_0");
    RunSeconds(3);
    ExpectCleanBoard();
    RunSeconds(3);
    EXPECT_EQ(ResultPopups(), 0);
    EXPECT_TRUE(Settle());
}

INSTANTIATE_TEST_SUITE_P(Cinematics, NewDealMidCinematic, ::testing::Values(0, 1, 2, 3, 5, 6, 9));

TEST_F(CinematicTest, TheDefaultRemoteOrderPlaysSpiderLinesStarClockThenRandom) {
    const int expected[] = {0, 1, 2, 3};
    // Wins count from 1 and the order from 0: win 1 gives expected[0], which is 0, and win 4 gives
    // expected[3], which is 3. From win 5 the order is used up, and -1 tells the caller to pick at
    // random.
    for (int win = 1; win <= 6; ++win) {
        Model().SetTotalDealWin(win);
        const int first = Manager().GetFirstTimeCinematic();
        if (win <= 4) {
            EXPECT_EQ(first, expected[win - 1]) << "win " << win;
        } else {
            EXPECT_EQ(first, -1) << "win " << win << " is random";
        }
    }
}

// One way of choosing the id. An override_ of -1 means no override, which lets the remote order or
// the built-in one decide.
struct IdCase {
    const char* name;
    int override_;
    const char* remote;  // null: the built-in order
    int wins;            // wins before this one
    int expected;        // -1: any valid id
    bool logged;
};
void PrintTo(const IdCase& c, std::ostream* os) {
    *os << c.name;
}

class IdChoice : public CinematicTest, public ::testing::WithParamInterface<IdCase> {};

TEST_P(IdChoice, AlwaysPlaysAValidCinematic) {
    const IdCase c = GetParam();
    if (c.remote)
        Config::RemoteConfigService::Instance().Activate(
            {{Cinematic::CinematicManager::kRemoteKey, c.remote}});
    Manager().SetTestIndex(c.override_);
    Model().SetTotalDealWin(c.wins);
    // Capturing starts after the setup and just before the win, so the logged message must come
    // from choosing or playing the cinematic.
    engine::LogCapture log;
    WinByPointer();
    RunUntil(1);
    const int id = Manager().PlayingId();
    if (c.expected >= 0) {
        EXPECT_EQ(id, c.expected);
    }
    // Holds for every case, including those that expect -1: whatever was configured, the id played
    // must lie in 0 to 9.
    EXPECT_GE(id, 0);
    EXPECT_LT(id, 10);
    // Compared in both directions: a bad id or bad remote text must be logged, and a valid choice
    // must not be.
    EXPECT_EQ(log.Contains("cinematic:"), c.logged);
    RunUntil(4.2);
    EXPECT_EQ(ResultPopups(), 1);
}

// RemoteOrderFollowed has one earlier win, so this win is the second and takes entry 1 of [9,8],
// which is 8. RemoteNotJson has three earlier wins, where the built-in order would give 3;
// expecting 0 shows that unreadable text falls back to id 0 instead.
INSTANTIATE_TEST_SUITE_P(
    Ids, IdChoice,
    ::testing::Values(IdCase{"OverrideTooHigh", 10, nullptr, 0, -1, true},
                      IdCase{"OverrideFarTooHigh", 999, nullptr, 0, -1, true},
                      IdCase{"OverrideInRange", 5, nullptr, 0, 5, false},
                      IdCase{"RemoteIdTooHigh", -1, R"({"idCinematic":[42]})", 0, -1, true},
                      IdCase{"RemoteIdNegative", -1, R"({"idCinematic":[-7]})", 0, -1, true},
                      IdCase{"RemoteNotJson", -1, "{idCinematic:", 3, 0, true},
                      IdCase{"RemoteWrongShape", -1, R"({"idCinematic":"3"})", 0, 0, true},
                      IdCase{"RemoteOrderFollowed", -1, R"({"idCinematic":[9,8]})", 1, 8, false},
                      IdCase{"BuiltInFirstWin", -1, nullptr, 0, 0, false}),
    [](const ::testing::TestParamInfo<IdCase>& info) { return info.param.name; });

TEST_F(CinematicTest, LandscapeUsesTheCanvasMatchAuthoredForTheCinematic) {
    // SetUp has already started a portrait board, so the whole scene and its manager are built
    // again in landscape.
    StartWith(1920, 1080, false);
    Manager().SetTestIndex(4);
    WinByPointer();
    RunUntil(0.5);
    const auto& scales = Manager().CanvasScales();
    // Asserted, not merely expected, because the next line reads index 4.
    ASSERT_GT(scales.size(), 4u);
    EXPECT_FLOAT_EQ(Manager().Scaler().MatchWidthOrHeight(), scales[4]);
    // 57 is no cinematic id and has no authored scale, so the canvas must take the default
    // landscape match instead of reading past the list.
    Manager().ChangeCinematicCanvas(57);
    EXPECT_FLOAT_EQ(Manager().Scaler().MatchWidthOrHeight(),
                    Cinematic::CinematicManager::kDefaultLandscapeMatch);
}

}  // namespace
}  // namespace cinematic_test
