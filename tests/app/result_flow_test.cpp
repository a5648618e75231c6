// Whole games from the last move to the next board: the win by the pointer, the result popup,
// and every way out of it (Continue, Replay, the back key), on the real views.
#include <gtest/gtest.h>

#include <filesystem>

#include "board/card_stock_view.h"
#include "board/card_view.h"
#include "board/game_play_ui.h"
#include "board/pool_manager.h"
#include "config/config_manager.h"
#include "engine/camera.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "model/data_challenge_month.h"
#include "persistence/profile_service.h"
#include "ui/level_slider_view.h"
#include "ui/popups/popup_menu.h"
#include "ui/popups/popup_notification.h"
#include "ui/popups/popup_result.h"
#include "ui/popups/popup_test_fixture.h"
#include "ui/x_button.h"

namespace app_test {
namespace {

namespace Spider = Morvik::Spider;
using Spider::Data::CardLocation;
using Spider::Data::CardStatus;
using Spider::MVC::GameController;
using Spider::MVC::GameModel;
using Spider::Popup::PopupResult;
using Spider::Popup::PopupType;
using Spider::Utils::DateTime;

// One move from a win: Kings to Twos of spades on pile 0, the Ace of spades alone on pile 1,
// seven runs home already, the stock empty.
Spider::Data::DeckData NearWinBoard() {
    Spider::Data::DeckData deck;
    for (int p = 0; p < 10; ++p)
        deck.ListPile.emplace_back(p);
    // Ids run on through the whole deck and stay unique, as views are looked up by them: 0 to 11
    // for pile 0, 12 for the Ace, 13 to 103 for the 7 x 13 cards at home, 104 in all.
    int id = 0;
    // The number of a card here is rank * 4 for spades, with rank 0 the Ace: the King is 48 and
    // the Two 4. Counting down puts the Two last, and the last card of a pile is the one to build
    // on.
    for (int rank = 12; rank >= 1; --rank) {
        deck.ListPile[0].AddCard(std::make_shared<Spider::Data::CardData>(
            id++, rank * 4, CardStatus::Open, CardLocation::InPile));
    }
    deck.ListPile[1].AddCard(
        std::make_shared<Spider::Data::CardData>(id++, 0, CardStatus::Open, CardLocation::InPile));
    for (int f = 0; f < 7; ++f) {
        // Home runs are stored from the Ace up, the reverse of the pile. Seven are filled, so the
        // run completed on pile 0 is the eighth and wins the game.
        for (int rank = 0; rank < 13; ++rank) {
            deck.ListFoundation[static_cast<std::size_t>(f)].ListCard.push_back(
                std::make_shared<Spider::Data::CardData>(id++, rank * 4, CardStatus::Open,
                                                         CardLocation::InFoundation));
        }
    }
    return deck;
}

// Adds the near-win position, the drag that finishes it and the checks on the board that follows
// to the popup fixture. Wins are played through the pointer and real frames, so the views, the win
// check and the result popup all take part.
class ResultFlowTest : public popups_test::PopupGameTest {
  protected:
    static GameModel& Model() { return GameModel::Instance(); }
    static GameController& Controller() { return GameController::Instance(); }
    static Spider::UI::GamePlayUI& Hud() { return *Spider::UI::GamePlayUI::Instance(); }
    static Spider::UI::PoolManager& Pool() { return *Spider::UI::PoolManager::Instance(); }

    engine::Vec2 ScreenOf(const engine::Rect& box) {
        return engine_->GetScene().MainCamera().WorldToScreen({box.Center(), 0});
    }

    // The board becomes one move from a win, laid out as a resumed game.
    void LayOutNearWin() {
        // The model comes first: ResumeGame lays out the deck the model holds. The wait lets the
        // cards reach their places before DragAceHome reads their positions.
        Model().ReplaceDeckData(NearWinBoard(), true);
        Hud().ResumeGame();
        RunSeconds(0.3);
    }

    // Drags the Ace of pile 1 onto the Two of pile 0 with the pointer, holding still before
    // letting go, as a player does.
    void DragAceHome() {
        // An ASSERT that fails here only leaves this helper; the calling test goes on until one of
        // its own checks stops it.
        const Spider::Data::PileData& from = *Model().GetPileDataOnDeck(1);
        ASSERT_EQ(from.Count(), 1);
        Spider::UI::CardView* ace = Pool().GetCardSpawned(from.ListCardInPile.back()->ID);
        Spider::UI::CardView* two =
            Pool().GetCardSpawned(Model().GetPileDataOnDeck(0)->ListCardInPile.back()->ID);
        ASSERT_NE(ace, nullptr);
        ASSERT_NE(two, nullptr);
        const engine::Vec2 grab = ScreenOf(ace->Object().Transform().WorldBounds());
        engine::Vec2 target = ScreenOf(two->Object().Transform().WorldBounds());
        target.y += 40;  // under the Two, where its successor lies
        using Kind = engine::PointerEvent::Kind;
        // The whole gesture is queued in advance, counted from the current frame n, since no frame
        // runs between these calls: down at n, moves at n + 1 to n + 12, up at n + 32. The pointer
        // thus rests on the target for 20 frames. RunUntil below then plays it.
        platform.AtFrame(platform.Frame(), engine::PointerEvent{Kind::Down, grab});
        // Each step covers a twelfth of the way: at i = 6 the pointer is halfway, at i = 12 on the
        // target. The divisor is a float, as whole-number division would give 0 until the last
        // step.
        for (int i = 1; i <= 12; ++i) {
            platform.AtFrame(
                platform.Frame() + i,
                engine::PointerEvent{Kind::Move, grab + (target - grab) * (i / 12.0f)});
        }
        platform.AtFrame(platform.Frame() + 32, engine::PointerEvent{Kind::Up, target});
        // The move, then the run's flight home, then the win check.
        EXPECT_TRUE(RunUntil([] { return GameModel::Instance().IsWinGame(); }, 5))
            << "the last run went home";
    }

    // Wins the near-win board by the pointer and waits for the result popup.
    PopupResult* WinByPointer() {
        LayOutNearWin();
        DragAceHome();
        // EXPECT, because gtest's ASSERT cannot be used in a function that returns a value. After
        // a timeout the result is null, so callers check it before use.
        EXPECT_TRUE(RunUntil([this] { return Top<PopupResult>() != nullptr; }, 8))
            << "the result follows the win cinematic";
        return Top<PopupResult>();
    }

    // A tap on the stock deals ten cards: the board takes input.
    void ExpectTheStockDeals() {
        Spider::UI::CardStockView* stock = Pool().GetStockCardSpawned();
        ASSERT_NE(stock, nullptr);
        const int before = Model().DeckData.GetTotalCardOnStock();
        // One card for each of the ten piles; with fewer in the stock the count below could not
        // drop by ten.
        ASSERT_GE(before, 10);
        TapAt(ScreenOf(stock->Object().Transform().WorldBounds()));
        RunSeconds(1.5);
        EXPECT_EQ(Model().DeckData.GetTotalCardOnStock(), before - 10) << "the board is blocked";
    }

    std::string BoardJson() const { return Spider::Data::Json(Model().DeckData).dump(); }
    // The cards of each pile and of the stock, by NumberID, in order.
    static std::vector<std::vector<int>> Layout(const Spider::Data::DeckData& deck) {
        // One list per pile and the stock last, so two layouts are equal only with the same cards
        // in the same places. Neither the IDs nor whether a card is open take part.
        std::vector<std::vector<int>> out;
        for (const auto& pile : deck.ListPile) {
            out.emplace_back();
            for (const auto& card : pile.ListCardInPile)
                out.back().push_back(card->NumberID);
        }
        out.emplace_back();
        for (const auto& card : deck.CardStock.ListCardInStock)
            out.back().push_back(card->NumberID);
        return out;
    }
};

TEST_F(ResultFlowTest, AWinShowsTheCountedResultAndContinueDealsAPlayableBoard) {
    Model().MyResult = {0, 754, 40, 0, 0};
    // With a best of zero, a positive score is a new best, which ShowsNewBest relies on further
    // down.
    Model().HighestResult = {0, 0, 0, 0, 0};
    const Spider::Data::LevelInfo before = Model().GetLevelInfo();
    const int played = Model().TotalDealPlayed();
    PopupResult* popup = WinByPointer();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(Popups().BlockPanel() == nullptr || !Popups().BlockPanel()->ActiveSelf());
    RunSeconds(1.5);
    const Spider::Data::ResultData& result = Model().MyResult;
    EXPECT_GT(result.PlayScore, 0);
    EXPECT_EQ(popup->Figures()[0], PopupResult::FormatCount(result.PlayScore));
    EXPECT_EQ(popup->Figures()[1],
              PopupResult::FormatTime(Spider::Data::WholeSeconds(result.Time)));
    EXPECT_EQ(popup->Figures()[2], PopupResult::FormatCount(result.Moves));
    EXPECT_TRUE(popup->ShowsNewBest());
    EXPECT_EQ(Controller().WinLevelBefore(), before);
    EXPECT_EQ(Controller().WinLevelAfter(), Model().GetLevelInfo());
    // The level bar is read 5 s after the popup appeared, 1.5 s + 3.5 s, when it has to rest on
    // the level after the win.
    RunSeconds(3.5);
    const auto after = Model().GetLevelInfo();
    EXPECT_EQ(popup->LevelSlider()->LevelText(), "Lv." + std::to_string(after.Level));
    EXPECT_EQ(popup->LevelSlider()->ExpText(),
              std::to_string(after.Exp) + "/" + std::to_string(after.Required));

    Tap(popup->NewDealButton());
    ASSERT_TRUE(Playable(5));
    EXPECT_EQ(Popups().TotalPopupOnStack(), 0);
    EXPECT_FALSE(Popups().BlockPanel()->ActiveSelf());
    EXPECT_FALSE(Model().IsWinGame());
    EXPECT_EQ(Model().TotalDealPlayed(), played + 1);
    EXPECT_EQ(Model().GetLevelInfo(), after) << "a new deal grants nothing";
    ExpectTheStockDeals();
}

// The back key during the popup's opening fade and after it: one next game either way, and the
// board after it takes input.
TEST_F(ResultFlowTest, TheBackKeyOnTheResultActsOnceAsContinue) {
    for (double wait : {0.1, 1.0}) {
        SCOPED_TRACE(wait);
        ASSERT_NE(WinByPointer(), nullptr);
        // Drops the events of the win and of what came before it, so the counts below cover only
        // what follows.
        sink->events.clear();
        const int played = Model().TotalDealPlayed();
        RunSeconds(wait);
        PressBack();
        ASSERT_TRUE(Playable(5));
        // A second deal set off by the same key would show up in this half second and spoil the
        // counts of one.
        RunSeconds(0.5);
        EXPECT_EQ(Popups().TotalPopupOnStack(), 0);
        EXPECT_FALSE(Popups().BlockPanel()->ActiveSelf());
        EXPECT_EQ(Model().TotalDealPlayed(), played + 1);
        EXPECT_EQ(EventCount("ui_action_win", "action_win", "continue"), 1);
        EXPECT_EQ(EventCount("gameplay_start"), 1);
        ExpectTheStockDeals();
    }
}

TEST_F(ResultFlowTest, ReplayDealsTheSameDealAgainAndItsWinGrantsAgain) {
    // The deal dealt at start-up, as it was laid out.
    const auto dealt = Layout(Model().DeckData);
    const std::string name = Model().gameState.NameMap;
    PopupResult* popup = WinByPointer();
    ASSERT_NE(popup, nullptr);
    const Spider::Data::LevelInfo afterFirst = Model().GetLevelInfo();
    Settle();
    Tap(popup->ReplayButton());
    ASSERT_TRUE(Playable(5));
    EXPECT_EQ(Popups().TotalPopupOnStack(), 0);
    EXPECT_EQ(Model().gameState.NameMap, name);
    // The near-win cards have replaced the dealt ones in the model, so this holds only if the
    // replay loads the deal again instead of reusing the current deck.
    EXPECT_EQ(Layout(Model().DeckData), dealt) << "the same deal, fresh";
    EXPECT_EQ(Model().gameState.TrackingGameMode, "replay");
    ExpectTheStockDeals();

    ASSERT_NE(WinByPointer(), nullptr);
    EXPECT_NE(Model().GetLevelInfo(), afterFirst) << "the replayed deal's own win grants again";
    // The level before the second win is the level after the first, so the replay itself granted
    // nothing in between.
    EXPECT_EQ(Controller().WinLevelBefore(), afterFirst);
}

TEST_F(ResultFlowTest, ADailyWinEarnsOneTrophyAndItsReplayNoSecond) {
    const DateTime today = Controller().CurrentTime.Date();
    ASSERT_TRUE(Controller().RequestLoadGamePlayDailyChallenge(today, false));
    ASSERT_TRUE(Playable(5));
    const int trophies = Model().TotalTrophy;
    PopupResult* popup = WinByPointer();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Model().TotalTrophy, trophies + 1);
    Settle();
    const int played = Model().TotalDealPlayed();
    Tap(popup->ReplayButton());
    ASSERT_TRUE(Playable(5));
    EXPECT_EQ(Popups().TotalPopupOnStack(), 0);
    EXPECT_TRUE(Model().gameState.isDailyChallenge);
    EXPECT_EQ(Model().gameState.DateTimeSelected(), today);
    EXPECT_EQ(Model().gameState.TrackingGameMode, "daily_replay");
    EXPECT_EQ(Model().TotalDealPlayed(), played + 1);

    ASSERT_NE(WinByPointer(), nullptr);
    EXPECT_EQ(Model().TotalTrophy, trophies + 1) << "a solved day earns nothing again";
}

TEST_F(ResultFlowTest, ContinueAfterADailyWinCountsOneDealAndClosesTheResult) {
    const DateTime today = Controller().CurrentTime.Date();
    // Yesterday's deal is the one to win, which leaves today unsolved and makes it the expected
    // next day.
    ASSERT_TRUE(Controller().RequestLoadGamePlayDailyChallenge(today.AddDays(-1), false));
    ASSERT_TRUE(Playable(5));
    PopupResult* popup = WinByPointer();
    ASSERT_NE(popup, nullptr);
    Settle();
    const int played = Model().TotalDealPlayed();
    Tap(popup->NewDealButton());
    ASSERT_TRUE(Playable(5));
    EXPECT_EQ(Popups().TotalPopupOnStack(), 0);
    EXPECT_EQ(Model().TotalDealPlayed(), played + 1);
    EXPECT_TRUE(Model().gameState.isDailyChallenge);
    EXPECT_EQ(Model().gameState.DateTimeSelected(), today) << "the next unsolved day";
    ExpectTheStockDeals();
}

// A daily deal that cannot be read: the menu's replay stays where it is and the game goes on.
TEST_F(ResultFlowTest, AnUnreadableDailyDealChangesNothingAndKeepsTheMenuOpen) {
    const DateTime today = Controller().CurrentTime.Date();
    ASSERT_TRUE(Controller().RequestLoadGamePlayDailyChallenge(today, false));
    ASSERT_TRUE(Playable(5));
    auto& rows =
        Spider::Config::ConfigManager::Instance().DailyChallengeConfig.ListMapDataChallenge;
    // Points into the live configuration, so writing through it changes what the game loads for
    // today.
    std::string* mapId = nullptr;
    for (auto& row : rows)
        if (row.Day == today.DayMonthKey())
            mapId = &row.MapID;
    ASSERT_NE(mapId, nullptr);
    // The configuration is a process-wide singleton, so the real id is kept and put back once the
    // failed load has been tried.
    const std::string kept = *mapId;
    *mapId = "No_Such_Daily_Deal";
    Controller().RequestShowPopupMenu();
    Settle();
    auto* menu = Top<Spider::Popup::PopupMenu>();
    ASSERT_NE(menu, nullptr);
    const std::string board = BoardJson();
    const int played = Model().TotalDealPlayed();
    sink->events.clear();
    std::vector<std::string> notices;
    Controller().OnShowTextNotify.Subscribe([&](std::string text) { notices.push_back(text); });
    Tap(menu->ReplayButton());
    // Frames run while the false id is still in place, so a load that starts on a later frame
    // meets it too.
    Settle();
    *mapId = kept;
    EXPECT_EQ(notices, (std::vector<std::string>{"Can't load level map : No_Such_Daily_Deal"}));
    EXPECT_TRUE(Popups().IsOnStack(PopupType::Popup_Menu)) << "nothing closes";
    // Compares the whole serialised deck, so a failed load that moved even one card would show.
    EXPECT_EQ(BoardJson(), board);
    EXPECT_EQ(Model().TotalDealPlayed(), played);
    EXPECT_EQ(EventCount("gameplay_start"), 0);
    EXPECT_EQ(Model().gameState.TrackingGameMode, "daily");
    // A load that cleared the table before finding the deal unreadable would leave no view for
    // this card.
    ASSERT_NE(Pool().GetCardSpawned(Model().GetPileDataOnDeck(0)->ListCardInPile.back()->ID),
              nullptr)
        << "the card views are still there";
}

// The win grants and saves its experience itself: a player who quits during the cinematic keeps
// it. The profile file is read back as the next start would.
TEST_F(ResultFlowTest, TheWinsExperienceIsSavedBeforeTheResultShows) {
    const Spider::Data::LevelInfo before = Model().GetLevelInfo();
    LayOutNearWin();
    DragAceHome();
    ASSERT_TRUE(Model().IsWinGame());
    // DragAceHome returns as soon as the model counts the game as won, so this short wait ends
    // between the win and the popup, where the experience must already be stored.
    RunSeconds(0.2);
    ASSERT_EQ(Top<PopupResult>(), nullptr) << "the cinematic still plays";
    const Spider::Data::LevelInfo after = Model().GetLevelInfo();
    ASSERT_NE(after, before);
    Spider::Service::ProfileService stored;
    EXPECT_EQ(stored.Profile().Level, after.Level);
    EXPECT_EQ(stored.Profile().Exp, after.Exp);
}

TEST_F(ResultFlowTest, TheMenusDailyButtonOpensTheCalendarWithTheMonthsOnOffer) {
    Controller().RequestShowPopupMenu();
    Settle();
    auto* menu = Top<Spider::Popup::PopupMenu>();
    ASSERT_NE(menu, nullptr);
    Tap(menu->DailyChallengeButton());
    Settle();
    EXPECT_EQ(Popups().TotalPopupOnStack(), 2);
    EXPECT_EQ(Popups().GetPopupOnTopStack()->popupType, PopupType::Popup_DailyChallenge);
    EXPECT_TRUE(Popups().IsOnStack(PopupType::Popup_Menu)) << "the calendar opens over the menu";
    EXPECT_EQ(EventCount("ui_action_Play", "action_mode", "daily"), 1);
}

TEST_F(ResultFlowTest, TheBackKeyOnAnEmptyStackAsksAndNoClosesTheQuestion) {
    PressBack();
    Settle();
    auto* notice = Top<Spider::Popup::PopupNotification>();
    ASSERT_NE(notice, nullptr);
    ASSERT_NE(notice->NoButton(), nullptr);
    Tap(notice->NoButton());
    Settle();
    EXPECT_EQ(Popups().TotalPopupOnStack(), 0);
    // The same popup quits the game on Yes, so No must leave no quit request behind.
    EXPECT_FALSE(engine_->QuitRequested());
    ExpectTheStockDeals();
}

TEST_F(ResultFlowTest, ADoubleTapOnSettingsLeavesOneEntryAndTheClockRunsAgainAfter) {
    // The clock runs only in a started game; without this the time would stand still anyway and
    // the check under the popup would prove nothing.
    Controller().Presentation().SetGameStarted(true);
    engine::SceneObject* button = engine_->GetScene().FindObject("btnSettings");
    ASSERT_NE(button, nullptr);
    Tap(*button);
    Tap(*button);  // the second tap lands on the open popup
    RunSeconds(0.3);
    EXPECT_EQ(Popups().TotalPopupOnStack(), 1);
    EXPECT_TRUE(Popups().IsOnStack(PopupType::Popup_Setting));
    const double stopped = Model().MyResult.Time;
    RunSeconds(1.0);
    EXPECT_NEAR(Model().MyResult.Time, stopped, 1e-3) << "the clock waits under the popup";
    PressBack();
    RunSeconds(1.0);
    EXPECT_EQ(Popups().TotalPopupOnStack(), 0);
    // The 1.0 s includes the popup's closing, so only half of it has to show on the clock.
    EXPECT_GT(Model().MyResult.Time, stopped + 0.5) << "and runs again once the stack is empty";
}

}  // namespace
}  // namespace app_test
