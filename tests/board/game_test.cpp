// Whole games through the pointer, and the board laid out again when the screen turns over or
// the hand changes.
#include "board/board_fixture.h"
#include "board/mutil_resolution.h"
#include "controller/controller_fixture.h"
#include "controller/known_win.h"

namespace board_test {
namespace {

using controller_test::MakeBoard;

// Each line of the script is played as a player would do it: "d" taps the stock, and "m" followed
// by two numbers drags a card to a pile. The next line waits until the board is idle or the game
// is won.
TEST_F(BoardTest, AKnownDealIsWonByPointerInputAndAsksForTheResult) {
    StartDeal(controller_test::KnownWinDealText());
    ASSERT_TRUE(Settle());
    int lines = 0;
    controller_test::PlayKnownWin([&](const std::string& line) {
        ++lines;
        if (lines > 200)
            FAIL() << "the script ran away";
        if (line == "d") {
            TapStock();
        } else {
            int card = 0, pile = 0;
            // sscanf returns the number of values it filled in, so only a line with both numbers
            // gives 2. "m 17 3" drags card 17 to the drop point of pile 3.
            ASSERT_EQ(std::sscanf(line.c_str(), "m %d %d", &card, &pile), 2) << line;
            HoldCardAt(card, PileDropPoint(pile));
            Release();
        }
        // The winning move leaves the board locked for the cinematic.
        for (int i = 0; i < 600 && !IsIdle() && !Model().IsWinGame(); ++i)
            RunFrame();
        // The wait above gives up after 600 frames. This check tells a board that finished its
        // move from one that is stuck, and names the line that did it.
        ASSERT_TRUE(IsIdle() || Model().IsWinGame()) << "after " << line;
        // A player waits for the card just turned up to finish its flip before touching it.
        RunSeconds(0.3);
    });
    RunSeconds(2);
    EXPECT_TRUE(Model().IsWinGame());
    // Every script line counts as one move, deals from the stock included.
    EXPECT_EQ(Model().MyResult.Moves, lines);
    EXPECT_EQ(presentation->fxWinningCount, 1);
    EXPECT_EQ(Hud().CinematicCount(), 1);
    EXPECT_FALSE(Hud().IsGameStarted) << "the clock stops at the win";
    // Roughly 2.3 s have passed since the winning move ended. The next wait adds kCinematicSeconds
    // - 1, which stops a little over a second past the cinematic's length, when the result has to
    // be up.
    ASSERT_TRUE(popups->shown.empty()) << "the result waits for the cinematic";
    RunSeconds(UI::GamePlayUI::kCinematicSeconds - 1);
    ASSERT_FALSE(popups->shown.empty());
    EXPECT_EQ(popups->shown.back().type, Popup::PopupType::Popup_Result);
    for (engine::SceneObject* slot : Hud().ListFoundationTrans()) {
        int kings = 0;
        // Only card views directly under the slot are counted, whatever their rank. Finding one
        // shows that the rest of the run is no longer parented there.
        for (const auto& child : slot->Children())
            kings += child->GetComponent<UI::CardView>() ? 1 : 0;
        EXPECT_EQ(kings, 1);
    }
}

TEST_F(BoardTest, TurningTheScreenLaysTheBoardOutForLandscapeAndBack) {
    StartDeal(*engine::Resources::LoadText("Data/Type1/Map_1_0"));
    // Negative indexes count from the end of the pile: -1 is the top card and -2 the one beneath
    // it. Its portrait padding is kept so that the turn back can be compared with it.
    const int top = CardAt(0, -2);
    const int portraitPadding = View(top)->Padding();
    // False turns the screen to landscape and true to portrait. The second that follows gives the
    // layout time to catch up before the model and the resolution helper are compared.
    platform->Rotate(false);
    RunSeconds(1);
    EXPECT_FALSE(Model().IsPotrait());
    EXPECT_FALSE(UI::MutilResolution::Instance()->IsPortrait);
    const auto& parts = Hud().GetParts();
    EXPECT_EQ(parts.board->Transform().AnchoredPosition().x, -60) << "right-handed: left of centre";
    EXPECT_EQ(Hud().Stock().LayoutCardStock().Name(), "stockOnRightLandscape");
    // The spawned stock card itself must sit under the new holder. Checking only the name of the
    // layout would miss a card left behind in the portrait one.
    EXPECT_EQ(Pool().GetStockCardSpawned()->Object().Parent()->Name(), "stockOnRightLandscape");
    EXPECT_EQ(View(top)->Padding(),
              Config::ConfigManager::Instance().SettingConfig.PaddingTopCardCloseNormalLandscape);
    EXPECT_NE(View(top)->Padding(), portraitPadding);
    // The foundation slots stand in one column.
    const auto slots = Hud().ListFoundationTrans();
    // Equal x with falling y makes a column with slot 0 at the top. In portrait the same pair is
    // checked for equal y instead.
    EXPECT_EQ(slots[0]->Transform().Position().x, slots[7]->Transform().Position().x);
    EXPECT_GT(slots[0]->Transform().Position().y, slots[7]->Transform().Position().y);

    platform->Rotate(true);
    RunSeconds(1);
    EXPECT_TRUE(Model().IsPotrait());
    EXPECT_EQ(View(top)->Padding(), portraitPadding);
    // These slot pointers were read in landscape, so the turn back has to move the same objects
    // and not replace them.
    EXPECT_EQ(slots[0]->Transform().Position().y, slots[7]->Transform().Position().y)
        << "one row in portrait";
    EXPECT_EQ(Hud().Stock().LayoutCardStock().Name(), "stockOnRight");
}

TEST_F(BoardTest, TheLeftHandedSettingMovesStockAndFoundationsToTheOtherSide) {
    StartDeal(*engine::Resources::LoadText("Data/Type1/Map_1_0"));
    const float stockRight = Pool().GetStockCardSpawned()->Object().Transform().Position().x;
    Model().ChangeLeftHanded(true);
    // The model is changed before the event goes out, so a listener that reads the setting from
    // the model finds the new value.
    Controller().OnLeftHandedChange.Raise(true);
    RunFrames(3);
    EXPECT_EQ(Hud().Stock().LayoutCardStock().Name(), "stockOnLeft");
    const float stockLeft = Pool().GetStockCardSpawned()->Object().Transform().Position().x;
    // The two sides are told apart by sign: x is 0 at the centre, negative on the left and
    // positive on the right.
    EXPECT_LT(stockLeft, 0);
    EXPECT_GT(stockRight, 0);
    const auto slots = Hud().ListFoundationTrans();
    EXPECT_GT(slots[0]->Transform().Position().x, 0) << "the foundations fill in from the right";

    platform->Rotate(false);
    RunSeconds(1);
    // This mirrors the -60 of the right-handed landscape board.
    EXPECT_EQ(Hud().GetParts().board->Transform().AnchoredPosition().x, 60);
    EXPECT_EQ(Hud().Stock().LayoutCardStock().Name(), "stockOnLeftLandscape");
}

TEST_F(BoardTest, AThemeThatCannotLoadFallsBackToThemeZeroWithALogLine) {
    // The capture has to exist before the pictures are built, because the warning is logged while
    // the constructor runs.
    engine::LogCapture log;
    UI::AtlasCardPictures broken(97);
    EXPECT_TRUE(broken.HasPictures()) << "theme 0 stands in";
    EXPECT_TRUE(broken.GetSpriteCardBack().has_value());
    bool warned = false;
    for (const auto& line : log.Lines())
        warned = warned || line.text.find("theme 97") != std::string::npos;
    EXPECT_TRUE(warned);
}

TEST_F(BoardTest, PlainCardsStillPlayWhenNoThemeLoads) {
    // Without pictures the cards are plain rectangles, and the game goes on.
    class NoPictures final : public UI::ICardPictureSource {
      public:
        std::optional<engine::Sprite> GetSpriteCardFace(int) const override { return {}; }
        std::optional<engine::Sprite> GetSpriteCardBack() const override { return {}; }
        std::optional<engine::Sprite> GetSpritePile() const override { return {}; }
        std::optional<engine::Sprite> GetSpriteFoundation() const override { return {}; }
        bool SelectTheme(int) override { return false; }
    };
    // The fixture has already built a board with pictures, so it is taken down and built again by
    // hand. GoogleTest calls TearDown once more after the body, so TearDown must cope with running
    // twice.
    TearDown();
    // Static, because the scene built from it is still there when TearDown runs, after the locals
    // of this body are gone.
    static NoPictures none;
    engine::Time::Reset();
    engine::InstallSettings(std::make_unique<engine::MemorySettingsStore>());
    MVC::GameModel::ResetInstance();
    engine::backend::HeadlessOptions options;
    platform = std::make_unique<engine::backend::HeadlessPlatform>(options);
    // The order matters from here: the engine is built on the platform, the scheduler takes its
    // delayed calls from the engine's scene, and the controller gets its dependencies before the
    // board is built.
    engineLoop = std::make_unique<engine::Engine>(*platform);
    presentation = std::make_shared<UI::BoardPresentationView>();
    MVC::GameController::Dependencies deps;
    deps.presentation = presentation;
    deps.popups = popups;
    deps.scheduler = std::make_shared<UI::EngineScheduler>(engineLoop->GetScene().Delayed());
    MVC::GameController::ResetInstance(deps);
    UI::BoardScene::Build(engineLoop->GetScene(), sound, none);
    Resume(MakeBoard({"#5H 9S", "2C", "TD", "KD", "KD", "KD", "KD", "KD", "KD", "KD"}));
    // Index 1 of pile 0 is the 9S. The TD on pile 2 is the only card it can go on, so the tap must
    // bring that pile from one card to two.
    Tap(CardPoint(CardAt(0, 1)));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Model().GetPileDataOnDeck(2)->Count(), 2);
}

}  // namespace
}  // namespace board_test
