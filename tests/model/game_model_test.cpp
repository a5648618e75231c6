// The game model: defaults of a fresh installation, stored settings and counters, board
// installation and the card index.
#include <gtest/gtest.h>

#include "model/deal_loader.h"
#include "model_test_support.h"

using namespace model_test;
using Morvik::Spider::Data::CardStatus;
using Morvik::Spider::Data::DeckData;
using Morvik::Spider::MVC::DealLoader;
using Morvik::Spider::MVC::GameModel;

namespace {
// Loads into a model of its own, so the model() under test keeps its board, score and history. The
// board is returned as a copy because the scratch model ends with this function.
DeckData ShippedBoard() {
    engine::Event<std::string> notices;
    GameModel scratch;
    DealLoader loader(scratch, notices);
    EXPECT_TRUE(loader.LoadMapWithPath("Data/Type2/Map_2_0"));
    return DeckData(scratch.DeckData);
}
}  // namespace

// Checks the values a model starts with when nothing has been stored yet.
TEST_F(ModelTest, FreshInstallationDefaults) {
    EXPECT_EQ(model().TypeMap(), 1);
    EXPECT_TRUE(model().IsSoundOn());
    EXPECT_FALSE(model().IsLeftHandedOn());
    EXPECT_FALSE(model().IsUnrestrictedDeal());
    EXPECT_TRUE(model().IsPotrait());
    EXPECT_EQ(model().LevelUser, 1);
    EXPECT_EQ(model().TotalDealPlayed(), 0);
    EXPECT_EQ(model().TotalDealWin(), 0);
    EXPECT_TRUE(model().IsCanRedo);
    EXPECT_FALSE(model().IsCanHint);
    EXPECT_FALSE(model().IsCanPause);
    EXPECT_EQ(model().HighestResult, Morvik::Spider::Data::ResultData{});
    EXPECT_FALSE(model().IsEditedName());
    EXPECT_FALSE(model().IdUser.empty());
    // The three changers used at creation write their values back.
    EXPECT_EQ(engine::Settings().GetInt(GameModel::KEY_PREF_SOUND, -1), 1);
    // The fallback -1 can't be mistaken for a stored flag, so reading 0 proves that the key was
    // written.
    EXPECT_EQ(engine::Settings().GetInt(GameModel::KEY_PREF_UNREST, -1), 0);
}

TEST_F(ModelTest, StoredSettingsComeBackInTheNextRun) {
    // The user ID is generated, not set by the test, so it is noted here to show that the next run
    // reads the same one back and doesn't make a new one.
    const std::string id = model().IdUser;
    model().SetNameUser("Ada");
    model().ChangeOrientation(false);
    model().ChangeSound(false);
    model().ChangeLeftHanded(true);
    model().ChangeUnrestrictedDeal(true);
    model().ChangeTypeMap(4);
    model().SetTotalDealPlayed(12);
    model().SetTotalDealWin(7);
    model().SetTimeDealInDay(2);
    model().ChangeOri(2);
    // The streak is set to a value other than 0 so that the reset in the next run can be seen.
    model().TotalWinningStreak = 4;

    // Dropping the instance while the settings stay in place plays the part of a restart: the next
    // model() call builds a model from what was stored.
    GameModel::ResetInstance();
    EXPECT_EQ(model().UserName(), "Ada");
    EXPECT_TRUE(model().IsEditedName());
    EXPECT_FALSE(model().IsPotrait());
    EXPECT_FALSE(model().IsSoundOn());
    EXPECT_TRUE(model().IsLeftHandedOn());
    EXPECT_TRUE(model().IsUnrestrictedDeal());
    EXPECT_EQ(model().TypeMap(), 4);
    EXPECT_EQ(model().TotalDealPlayed(), 12);
    EXPECT_EQ(model().TotalDealWin(), 7);
    EXPECT_EQ(model().TimeDealInDay(), 2);
    EXPECT_EQ(model().getOri(), 2);
    EXPECT_EQ(model().IdUser, id);
    EXPECT_EQ(model().TotalWinningStreak, 0) << "streaks start again every run";
}

TEST_F(ModelTest, LoyalUserIsSentOnTheThirdFourthAndFifthDeal) {
    // The index is the number of deals played; entry 0 is only filler. The total rises at 3, 4 and
    // 5, then stays at 3.
    const int sent[] = {0, 0, 0, 1, 2, 3, 3, 3};
    for (int played = 1; played <= 7; ++played) {
        model().SetTotalDealPlayed(played);
        EXPECT_EQ(EventCount("loyal_user"), sent[played]) << "after deal " << played;
    }
}

TEST_F(ModelTest, FirstOrientationComesFromTheRemoteValueOnce) {
    // The first getOri call takes the remote value and stores it, which is why the second
    // activation no longer has an effect.
    Config::RemoteConfigService::Instance().Activate({{"first_orientation", "1"}});
    EXPECT_EQ(model().getOri(), 1);
    Config::RemoteConfigService::Instance().Activate({{"first_orientation", "2"}});
    EXPECT_EQ(model().getOri(), 1) << "kept once taken";
}

TEST_F(ModelTest, ABadRemoteOrientationIsLoggedAndNotStored) {
    // One value is no number, one is a number outside the accepted range, and one is empty.
    for (const char* bad : {"landscape", "7", ""}) {
        Config::RemoteConfigService::Instance().Activate({{"first_orientation", bad}});
        engine::LogCapture log;
        EXPECT_EQ(model().getOri(), 0) << bad;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "first_orientation")) << bad;
        // Since nothing is stored, each pass of the loop consults the remote value again and logs
        // its own warning.
        EXPECT_FALSE(engine::Settings().HasKey(GameModel::KEY_ORI));
    }
}

TEST_F(ModelTest, StockDealsLeftFollowTheStockSize) {
    struct Case {
        int stockCards;
        int piles;
        int deals;
    };
    // A deal puts one card on each pile and a short last deal still counts, so the division rounds
    // up: 41 cards on 10 piles give 5 deals, 40 give 4. With no piles the divisor acts as 1, so 7
    // cards give 7.
    for (Case c :
         {Case{50, 10, 5}, Case{41, 10, 5}, Case{40, 10, 4}, Case{0, 10, 0}, Case{7, 0, 7}}) {
        DeckData deck;
        for (int p = 0; p < c.piles; ++p)
            deck.ListPile.emplace_back(p);
        for (int i = 0; i < c.stockCards; ++i)
            deck.CardStock.AddCard(Card(i, 1 + i % 13, 0));
        model().SetDeskData(deck);
        EXPECT_EQ(model().TotalStockDeck, c.deals)
            << c.stockCards << " cards, " << c.piles << " piles";
    }
    // The last case left 7 deals. Taking all 7 reaches exactly 0 and succeeds; taking one more is
    // refused and the count stays at 0.
    EXPECT_TRUE(model().ReduceTotalStock(7));
    EXPECT_FALSE(model().ReduceTotalStock(1));
    EXPECT_EQ(model().TotalStockDeck, 0);
}

TEST_F(ModelTest, MoveCounterNeverGoesBelowZero) {
    // The first decrease, at 0, must leave no hidden debt: two increases and one decrease
    // afterwards give 1, not 0.
    model().DecreaseStepMove();
    EXPECT_EQ(model().MyResult.Moves, 0);
    model().IncreaseStepMove();
    model().IncreaseStepMove();
    model().DecreaseStepMove();
    EXPECT_EQ(model().MyResult.Moves, 1);
}

TEST_F(ModelTest, SetDeskDataInstallsIndependentLiveAndBackupBoards) {
    DeckData deal = ShippedBoard();
    // Leaves a move and a score behind, so the test can tell that the install cleared them.
    model().AddStepMove(3, 1, false, CardStatus::Close);
    model().AddPlayScore(70);
    model().SetDeskData(deal);
    EXPECT_TRUE(model().gameState.moveHistory.empty());
    EXPECT_EQ(model().MyResult.PlayScore, 0);
    EXPECT_EQ(model().TotalStockDeck, 5);
    ASSERT_EQ(model().DicCard.size(), 104u);

    // The index points at the live board's records, not the backup's or the caller's.
    auto live = model().GetPileDataOnDeck(4)->GetLastCardRealTime();
    // The two references must be the same record, so a change made through the index shows on the
    // board.
    EXPECT_EQ(model().FindCard(live->ID), live);
    // Overwrites the face on the live card only. Had the boards shared records, the backup and the
    // caller's deal would change with it, and a restart would deal an altered board.
    live->NumberID = 3;
    EXPECT_NE(model().BackupDeckData.ListPile[4].GetLastCardRealTime()->NumberID, 3);
    EXPECT_NE(deal.ListPile[4].GetLastCardRealTime()->NumberID, 3);

    // Installing the same deal again creates new records. A card reference kept from before an
    // install no longer belongs to the live board and must be looked up again by ID.
    model().SetDeskData(deal);
    EXPECT_NE(model().GetPileDataOnDeck(4)->GetLastCardRealTime(), live)
        << "a second install is new";
}

TEST_F(ModelTest, ReloadDeckDataDealsTheBackupAgain) {
    model().SetDeskData(ShippedBoard());
    const std::string dealt = Morvik::Spider::Data::Json(model().DeckData).dump();
    // The card is moved directly, without any rule check, just to make the live board differ from
    // the backup.
    auto card = model().GetPileDataOnDeck(0)->GetLastCardRealTime();
    model().GetPileDataOnDeck(0)->RemoveCard(card);
    model().GetPileDataOnDeck(1)->AddCard(card);
    model().AddStepMove(card->ID, 0, false, CardStatus::Close);
    model().IncreaseStepMove();
    model().ReloadDeckData();
    EXPECT_EQ(Morvik::Spider::Data::Json(model().DeckData).dump(), dealt);
    EXPECT_TRUE(model().gameState.moveHistory.empty());
    EXPECT_EQ(model().MyResult.Moves, 0);
    // The lookup goes by ID because the old reference isn't part of the reloaded board; the new
    // record is back in pile 0.
    EXPECT_EQ(model().FindCard(card->ID)->CurrentPileStay, 0);
}

TEST_F(ModelTest, ReplaceDeckDataKeepsScoreAndHistoryUnlessCheating) {
    DeckData saved = ShippedBoard();
    // A resumed board with a completed run in a foundation: the index must hold those cards.
    std::vector<Morvik::Spider::Data::CardRef> run;
    // Takes 13 cards off the end of the stock, leaving 37. Their ranks and suits don't matter
    // here; the test is only about where the cards are indexed.
    for (int i = 0; i < 13; ++i) {
        auto card = saved.CardStock.ListCardInStock.back();
        saved.CardStock.RemoveCard(card);
        card->SetInFoundation();
        run.push_back(card);
    }
    saved.AddCardPackToFoundation(run);
    model().AddPlayScore(120);
    model().AddStepMove(7, 2, false, CardStatus::Open);
    // The board is moved in, not copied, so saved must not be used after this. The references in
    // run still name the live records, as the identity check on run[0] shows.
    model().ReplaceDeckData(std::move(saved), false);
    EXPECT_EQ(model().MyResult.PlayScore, 120);
    EXPECT_EQ(model().gameState.moveHistory.size(), 1u);
    // 54 cards in the piles, 37 in the stock and 13 in the foundation: all three places must be
    // indexed to reach 104.
    EXPECT_EQ(model().DicCard.size(), 104u);
    EXPECT_EQ(model().FindCard(run[0]->ID), run[0]);
    EXPECT_EQ(model().TotalStockDeck, 4) << "37 cards left in the stock";
    EXPECT_EQ(model().GetFoundationHavePack(), &model().DeckData.ListFoundation[0]);

    // With the flag set the history is cleared, yet the score still stays at 120.
    model().ReplaceDeckData(ShippedBoard(), true);
    EXPECT_TRUE(model().gameState.moveHistory.empty());
    EXPECT_EQ(model().MyResult.PlayScore, 120);
}

TEST_F(ModelTest, ARepeatedCardIdIsLoggedAndTheFirstRecordKept) {
    DeckData deck;
    // The last argument is the first card ID, so the pile holds IDs 10 and 11, and the stock card
    // below repeats 11.
    deck.ListPile.push_back(Pile(0, {{4, 0}, {3, 0}}, 10));
    deck.CardStock.AddCard(Card(11, 9, 1));
    engine::LogCapture log;
    model().SetDeskData(deck);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "card ID 11"));
    // The stock card has the face value 33 and the pile card with the same ID has 8, so the value
    // tells which record was kept.
    EXPECT_EQ(model().FindCard(11)->NumberID, (9 - 1) * 4 + 1) << "the stock is indexed first";
}

TEST_F(ModelTest, BoardQueriesOfTheModel) {
    DeckData deck;
    // One pile with a single card and one empty pile: enough for an empty pile to be reported
    // while the game isn't yet won.
    deck.ListPile.push_back(Pile(0, {{4, 0}}, 0));
    deck.ListPile.emplace_back(1);
    model().SetDeskData(deck);
    EXPECT_TRUE(model().IsHasPileEmpty());
    EXPECT_TRUE(model().isHaveMap());
    EXPECT_FALSE(model().IsWinGame());
    // An index past the last pile gives null, so callers have to check the result.
    EXPECT_EQ(model().GetPileDataOnDeck(7), nullptr);
    EXPECT_EQ(model().GetFoundationHavePack(), nullptr);
    // Without its only card the board is empty, which counts as won and also as having no map.
    model().GetPileDataOnDeck(0)->RemoveCard(0);
    EXPECT_TRUE(model().IsWinGame());
    EXPECT_FALSE(model().isHaveMap());
}

TEST_F(ModelTest, HintsAndThemesAreListedOnce) {
    // A hint is known by both numbers together: (5, 2) again is refused, but (5, 3) is new.
    EXPECT_TRUE(model().AddStepHint(5, 2));
    EXPECT_FALSE(model().AddStepHint(5, 2));
    EXPECT_TRUE(model().AddStepHint(5, 3));
    EXPECT_EQ(model().ListHintData.size(), 2u);
    model().RenewStepHint();
    EXPECT_TRUE(model().ListHintData.empty());
    model().SelectTheme(3);
    model().SelectTheme(1);
    // Selecting a theme again makes it the current one but doesn't list it twice; the list keeps
    // the order of first selection.
    model().SelectTheme(3);
    EXPECT_EQ(model().IdThemeSelected, 3);
    EXPECT_EQ(model().ListThemeSeen, (std::vector<int>{3, 1}));
}

TEST_F(ModelTest, StreaksAndStoredFlags) {
    // The two streaks exclude each other: a win sets the losing streak to 0, and a loss does the
    // same to the winning streak.
    model().WinNewGame();
    model().WinNewGame();
    EXPECT_EQ(model().TotalWinningStreak, 2);
    model().LosingGame();
    EXPECT_EQ(model().TotalWinningStreak, 0);
    EXPECT_EQ(model().TotalLosingStreak, 1);
    model().WinNewGame();
    EXPECT_EQ(model().TotalLosingStreak, 0);

    EXPECT_FALSE(model().IsTurnOnNotification());
    model().TurnOnNotification();
    EXPECT_TRUE(model().IsTurnOnNotification());
    model().RefuseTurnOnNotification();
    model().RefuseTurnOnNotification();
    EXPECT_EQ(model().GetTimeRefusedTurnOnNotification(), 2);
    EXPECT_FALSE(model().IsRated());
    // The flag is written straight to the settings after the model was built, so IsRated must read
    // the store and not a value kept from its start.
    engine::Settings().SetInt(GameModel::KEY_RATING, 1);
    EXPECT_TRUE(model().IsRated());
}

TEST_F(ModelTest, RuleNumberOfSuitIsStoredAndADamagedValueStartsAfresh) {
    // The repeated 2 isn't listed again, so after three games only two suit counts are known and
    // rating isn't offered yet. Adding 4 completes the set.
    model().RuleNumberOfSuit.AddSuit(2);
    model().RuleNumberOfSuit.AddSuit(1);
    model().RuleNumberOfSuit.AddSuit(2);
    EXPECT_FALSE(model().RuleNumberOfSuit.CanRateNow());
    model().RuleNumberOfSuit.AddSuit(4);
    EXPECT_TRUE(model().RuleNumberOfSuit.CanRateNow());
    model().SaveRuleNumberOfSuit();
    // Comparing the whole text fixes the field names, their order and the order in which the suits
    // were added.
    EXPECT_EQ(engine::Settings().GetString(GameModel::KEY_PREF_RULE_NUMBEROFSUIT),
              R"({"IsUsed":false,"ListNumberSuit":[2,1,4]})");
    GameModel::ResetInstance();
    // The rule isn't assumed to be there after a restart; it is loaded by an explicit call.
    model().LoadRuleNumberOfSuit();
    EXPECT_EQ(model().RuleNumberOfSuit.ListNumberSuit, (std::vector<int>{2, 1, 4}));

    // The list still holds 2, 1, 4 at this point, so finding it empty afterwards shows that
    // damaged text discards the old entries too.
    engine::Settings().SetString(GameModel::KEY_PREF_RULE_NUMBEROFSUIT, "{broken");
    engine::LogCapture log;
    model().LoadRuleNumberOfSuit();
    EXPECT_TRUE(model().RuleNumberOfSuit.ListNumberSuit.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "KEY_PREF_RULE_NUMBEROFSUIT"));
}

TEST_F(ModelTest, PauseAndQuitAskForAProfileSaveWithDailyData) {
    std::vector<bool> saves;
    // The handler records the flag of each request, so the list shows both how many saves were
    // asked for and whether each included the daily data.
    model().OnSaveProfileUser.Subscribe([&](bool withDaily) { saves.push_back(withDaily); });
    model().OnApplicationPause(true);
    // Coming back from a pause asks for nothing: three calls give only two requests.
    model().OnApplicationPause(false);
    model().OnApplicationQuit();
    EXPECT_EQ(saves, (std::vector<bool>{true, true}));
}

TEST_F(ModelTest, TheTwoDailyMonthsOnOfferAreThePreviousAndTheCurrent) {
    using Morvik::Spider::Utils::DateTime;
    Morvik::Spider::Data::DataChallengeYear year =
        Morvik::Spider::Data::DataChallengeYear::Build(2026);
    // The last day of March is the hard case: February has no 31st, yet the previous month must
    // still come out as 2. The list of months counts from 0, so March is entry 2.
    model().LoadDataDailyChallenge(year, DateTime(2026, 3, 31, 18, 0, 0));
    ASSERT_EQ(model().ListDataChallengeMonth.size(), 2u);
    EXPECT_EQ(model().ListDataChallengeMonth[0]->IndexMonth, 2);
    EXPECT_EQ(model().ListDataChallengeMonth[1], year.ListDataChallengeMonth[2])
        << "the entries are the year record's own months";

    model().LoadDataDailyChallenge(year, DateTime(2026, 1, 10));
    EXPECT_EQ(model().ListDataChallengeMonth[0]->IndexMonth, 12) << "January offers December";

    // Entry 4 is May, the month before the June date used next. Only the current month can then be
    // offered, and the gap is logged.
    year.ListDataChallengeMonth.erase(year.ListDataChallengeMonth.begin() + 4);
    engine::LogCapture log;
    model().LoadDataDailyChallenge(year, DateTime(2026, 6, 2));
    EXPECT_EQ(model().ListDataChallengeMonth.size(), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no month 5"));

    // For a new user the call returns with the list unchanged. It still has the one entry from
    // June, where September would have given two.
    model().IsNewUser = true;
    model().LoadDataDailyChallenge(year, DateTime(2026, 9, 2));
    EXPECT_EQ(model().ListDataChallengeMonth.size(), 1u) << "a new profile is left alone";
}
