// New deals, replays, giving up, the idle timer and the popup requests.
#include "controller_fixture.h"

namespace controller_test {
namespace {

// Keeps the names in the order they were sent, so comparing the result with a list checks the
// order as well as the set.
std::vector<std::string> Names(const Services::AnalyticsParameters& parameters) {
    std::vector<std::string> names;
    for (const auto& [name, value] : parameters)
        names.push_back(name);
    return names;
}

// Adds up piles and stock but not foundations, so the full 104 is reached only while no run has
// gone home.
int CardCount() {
    const Data::DeckData& deck = MVC::GameModel::Instance().DeckData;
    return deck.GetTotalCardOnPile() + deck.GetTotalCardOnStock();
}

TEST_F(ControllerTest, ANewDealCountsInstallsAndReportsTheStart) {
    // Set beforehand so that the check below shows a new deal clearing the daily flag, not merely
    // finding it unset.
    Model().gameState.isDailyChallenge = true;
    Controller().RequestLoadNewDeal();
    Settle();
    EXPECT_EQ(Model().TotalDealPlayed(), 1);
    EXPECT_FALSE(Model().gameState.isDailyChallenge);
    EXPECT_FALSE(Model().gameState.NameMap.empty());
    EXPECT_EQ(view->dealLabel, Model().gameState.NameMap);
    EXPECT_EQ(Model().gameState.TrackingGameMode, "random");
    EXPECT_EQ(CardCount(), 104);
    // The opening layout takes 54 of the 104 cards, and the remaining 50 make five deals of ten.
    EXPECT_EQ(Model().TotalStockDeck, 5);
    EXPECT_EQ(view->loadUiCount, 1);
    EXPECT_TRUE(Controller().IsCanHint()) << "the deal-in unlocks the buttons";
    const auto* start = FindEvent("gameplay_start");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(Names(start->parameters), (std::vector<std::string>{"time", "theme", "suit", "mode",
                                                                  "unrestricted_deal", "winrate"}));
    // The positions follow the name list above: 0 is time, 3 is mode, 4 is unrestricted_deal and 5
    // is winrate. A change in the order of the names has to be carried over to these indexes.
    EXPECT_EQ(start->parameters[0].second, "10");
    EXPECT_EQ(start->parameters[3].second, "random");
    EXPECT_EQ(start->parameters[4].second, "off");
    EXPECT_EQ(start->parameters[5].second, Model().gameState.Winrate);
    EXPECT_NE(Model().gameState.Winrate, "");
}

// A replay must restore the dealt board, its name and its win rate, and clear the history and the
// result. It still counts as another deal played, so the total goes from 1 to 2.
TEST_F(ControllerTest, AReplayDealsTheSameBoardAfreshAndReportsReplay) {
    Controller().RequestLoadNewDeal();
    Settle();
    const std::string dealt = BoardJson();
    const std::string name = Model().gameState.NameMap, winrate = Model().gameState.Winrate;
    // Changes the board and adds a step to the history. Without it, the checks for the same board
    // and an empty history would pass even if the replay did nothing.
    view->TapStock();
    Settle();
    Controller().RequestReplayGame();
    Settle();
    EXPECT_EQ(BoardJson(), dealt);
    EXPECT_EQ(Model().gameState.NameMap, name);
    EXPECT_EQ(Model().gameState.Winrate, winrate);
    EXPECT_EQ(view->dealLabel, Model().gameState.ReplayMapString);
    EXPECT_TRUE(Model().gameState.moveHistory.empty());
    EXPECT_EQ(Model().MyResult, Data::ResultData{});
    EXPECT_EQ(Model().TotalStockDeck, 5);
    EXPECT_EQ(Model().TotalDealPlayed(), 2);
    // The last event is read directly because the first deal has already sent a gameplay_start
    // with the mode "random".
    EXPECT_EQ(analytics->events.back().name, "gameplay_start");
    EXPECT_EQ(analytics->events.back().parameters[3].second, "replay");
}

// The same request is made twice. Right after the deal it sends nothing; after a tap on the stock
// it sends the event.
TEST_F(ControllerTest, GivingUpIsReportedOnlyOnceThePlayerHasActed) {
    Controller().RequestLoadNewDeal();
    Settle();
    Controller().RequestTrackingLoseGame();
    EXPECT_EQ(FindEvent("gameplay_give_up"), nullptr);
    ASSERT_TRUE(view->TapStock());
    Settle();
    Controller().RequestTrackingLoseGame();
    const auto* event = FindEvent("gameplay_give_up");
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(
        Names(event->parameters),
        (std::vector<std::string>{"data_time", "data_score", "data_move", "theme", "suit", "mode",
                                  "unrestricted_deal", "winrate", "undo_use", "hint_use"}));
    EXPECT_EQ(event->parameters[2].second, "0") << "one move rounds down to 0";
}

// Score is cut to hundreds, time and moves to tens: 1999 becomes 1900, 1234 becomes 1230 and 87
// becomes 80. The undo and hint counts, 2 and 3, go out unchanged.
TEST_F(ControllerTest, ResultParametersAreRoundedDownToTheirBuckets) {
    Install(MakeBoard({"9S", "TS"}));
    Model().MyResult = {1999, 1234, 87, 2, 3};
    Model().gameState.TrackingGameMode = "daily";
    Model().gameState.Winrate = "7.5";
    Model().IdThemeSelected = 4;
    Model().ChangeUnrestrictedDeal(true);
    // The result is filled in by hand and no move is played, so the started state has to be set
    // here; a give-up before the player has acted is not reported.
    view->SetGameStarted(true);
    Controller().RequestTrackingLoseGame();
    const auto* event = FindEvent("gameplay_give_up");
    ASSERT_NE(event, nullptr);
    // Compares the whole list, so an extra, missing or reordered parameter fails as well as a
    // wrong value.
    EXPECT_EQ(event->parameters, (Services::AnalyticsParameters{{"data_time", "1230"},
                                                                {"data_score", "1900"},
                                                                {"data_move", "80"},
                                                                {"theme", "4"},
                                                                {"suit", "1"},
                                                                {"mode", "daily"},
                                                                {"unrestricted_deal", "on"},
                                                                {"winrate", "7.5"},
                                                                {"undo_use", "2"},
                                                                {"hint_use", "3"}}));
}

// A failed load has to leave the game playable: the call returns false, the board stays as it was
// and the player gets one message naming the deal.
TEST_F(ControllerTest, AnUnreadableDealKeepsThePreviousBoardAndSaysWhy) {
    Controller().RequestLoadNewDeal();
    Settle();
    const std::string before = BoardJson();
    std::vector<std::string> notices;
    // Collecting every notice, not just the latest, lets the comparison below catch a message sent
    // twice.
    Controller().OnShowTextNotify.Subscribe([&](std::string text) { notices.push_back(text); });
    EXPECT_FALSE(Controller().InitGamePlayScene("No_Such_Deal", false));
    EXPECT_EQ(BoardJson(), before);
    EXPECT_EQ(notices, (std::vector<std::string>{"Can't load level map : No_Such_Deal"}));
}

TEST_F(ControllerTest, TheIdleFlagRisesAfterTheIdleTimeAndATouchClearsIt) {
    Install(MakeBoard({"9S", "TS"}));
    const float idle = Settings().TimeInteractGame;
    // The argument is the time passed since the last update, and the calls add up: idle - 0.5
    // stays below the limit, and one more second brings the total to idle + 0.5.
    Controller().UpdateTimeInteractGame(idle - 0.5f);
    EXPECT_FALSE(Controller().IsShowedHintAfk);
    Controller().UpdateTimeInteractGame(1.0f);
    EXPECT_TRUE(Controller().IsShowedHintAfk);
    // The Nine onto the Ten is a legal move made through the view. It lowers the flag and also
    // sets the timer back to zero, so the next idle period is counted from the start.
    view->DragCardToPile(CardAt(0, 0), 1);
    EXPECT_FALSE(Controller().IsShowedHintAfk);
    EXPECT_EQ(Model().TimeInteractGame, 0.0f);
}

TEST_F(ControllerTest, PopupRequestsGoToThePopupManager) {
    int yes = 0;
    Controller().RequestShowPopupNotificaiton(
        true, "Title", "Text", false, "No", "Yes", [&] { ++yes; }, nullptr);
    ASSERT_EQ(popups->shown.size(), 1u);
    EXPECT_EQ(popups->shown[0].type, Popup::PopupType::Popup_Notifcation);
    // The eight entries keep the order of the request's arguments, so index 2 is the text and
    // index 6 the callback for the Yes button.
    ASSERT_EQ(popups->shown[0].data.size(), 8u);
    EXPECT_EQ(std::any_cast<std::string>(popups->shown[0].data[2]), "Text");
    // std::any_cast needs the exact stored type. The callback must therefore be stored as
    // std::function<void()>; a bare lambda in that place would make the cast throw.
    std::any_cast<std::function<void()>>(popups->shown[0].data[6])();
    EXPECT_EQ(yes, 1);
    Controller().RequestHidePopupMenu();
    using Hidden = Popup::RecordingPopupManager::Hidden;
    EXPECT_EQ(popups->hidden, (std::vector<Hidden>{{Popup::PopupType::Popup_Menu, true}}));
    std::string notice;
    Controller().OnShowTextNotify.Subscribe([&](std::string text) { notice = text; });
    Controller().RequestShowPopupAvatar();
    EXPECT_EQ(notice, "Option is developing...");
    Controller().RequestSelectThemes(3);
    EXPECT_EQ(Controller().IdThemeSelected(), 3);
    EXPECT_EQ(Controller().GetTotalThemeSeen(), 1);
}

TEST_F(ControllerTest, TheStorePageComesFromTheContent) {
    std::vector<std::string> opened;
    // Replacing the hook records the address instead of opening it. Only the scheme is checked, so
    // the content can change its page without breaking the test.
    Controller().OpenUrl = [&](const std::string& url) { opened.push_back(url); };
    Controller().GoToStore();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("https://"), std::string::npos);
}

}  // namespace
}  // namespace controller_test
