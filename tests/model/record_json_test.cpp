// JSON forms of the saved records: exact keys and order, round trips, and tolerant reading.
#include <gtest/gtest.h>

#include "model/data_challenge_year.h"
#include "model/deck_data.h"
#include "model/game_state.h"
#include "model/result_data.h"
#include "model_test_support.h"

using namespace model_test;
using Morvik::Spider::Data::Json;
namespace Data = Morvik::Spider::Data;

namespace {
// Reads the keys in the order the Json object holds them. The expected lists are not alphabetical
// (ListPile stands before ListFoundation), so the comparisons hold only with a Json type that
// keeps insertion order.
std::vector<std::string> Keys(const Json& object) {
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

// Fills each container once: a pile with a closed and an open card, an empty pile, one stock card
// and one complete run. The IDs 0 and 1, 60, and 71 to 83 do not overlap, so a card that ends up
// in the wrong place shows in the text.
Data::DeckData SmallBoard() {
    Data::DeckData deck;
    deck.ListPile.push_back(Pile(0, {{13, 0, false}, {12, 1}}, 0));
    deck.ListPile.push_back(Pile(1, {}, 0));
    deck.CardStock.AddCard(Card(60, 1, 3));
    std::vector<Data::CardRef> run;
    // The run goes in Ace first, so index 12 is the King: (13 - 1) * 4 + 2 = 50, the NumberID that
    // the round trip test looks for.
    for (int rank = 1; rank <= 13; ++rank)
        run.push_back(Card(70 + rank, rank, 2));
    // Marked before the hand-over, so the pack enters the foundation with its cards already in
    // that state.
    for (auto& card : run)
        card->SetInFoundation();
    deck.AddCardPackToFoundation(run);
    return deck;
}
}  // namespace

TEST(RecordJsonTest, BoardIsWrittenWithTheStoredKeysInOrder) {
    Json json = SmallBoard();
    EXPECT_EQ(Keys(json), (std::vector<std::string>{"CardStock", "ListPile", "ListFoundation"}));
    EXPECT_EQ(Keys(json["CardStock"]), (std::vector<std::string>{"ListCardInStock"}));
    EXPECT_EQ(Keys(json["ListPile"][0]), (std::vector<std::string>{"Id", "ListCardInPile"}));
    EXPECT_EQ(Keys(json["ListFoundation"][0]), (std::vector<std::string>{"ListCard"}));
    // Only one pack was added, yet eight entries are written: empty foundations keep their slot.
    // Eight runs of 13 are the 104 cards of a full Spider deal.
    EXPECT_EQ(json["ListFoundation"].size(), 8u);
    // NumberID 48 is the King of suit 0, (13 - 1) * 4 + 0. Enums are written as numbers, a closed
    // card as Status 1, and CurrentPileStay is the Id of the pile that took the card.
    EXPECT_EQ(
        json["ListPile"][0]["ListCardInPile"][0].dump(),
        R"({"ID":0,"NumberID":48,"Status":1,"Location":1,"CurrentPileStay":0,"LastPileStay":-1})");
}

TEST(RecordJsonTest, BoardSurvivesARoundTripIncludingFoundations) {
    Data::DeckData deck = SmallBoard();
    const std::string text = Json(deck).dump();
    Data::DeckData read;
    Data::from_json(Json::parse(text), read);
    // Comparing text with text covers each written field at once, but it cannot notice a field
    // that is never written; the key lists of the test above guard against that.
    EXPECT_EQ(Json(read).dump(), text);
    ASSERT_EQ(read.ListFoundation[0].ListCard.size(), 13u);
    EXPECT_EQ(read.ListFoundation[0].ListCard[12]->NumberID, 50);
}

TEST(RecordJsonTest, ReadingIntoAnExistingRecordKeepsWhatTheTextLacks) {
    Data::CardData card(5, 17);
    card.Status = Data::CardStatus::Close;
    // A new record starts with -1 here, so the 4 tells a field left alone from one reset to its
    // default.
    card.CurrentPileStay = 4;
    // Absent keys, a wrong kind and a number too large for 32 bits all leave the field alone.
    Data::from_json(
        Json::parse(R"({"NumberID": 20, "Status": "open", "CurrentPileStay": 99999999999})"), card);
    EXPECT_EQ(card.ID, 5);
    EXPECT_EQ(card.NumberID, 20);
    EXPECT_EQ(card.Status, Data::CardStatus::Close);
    EXPECT_EQ(card.CurrentPileStay, 4);

    // Fields in order: score, time, moves, undo, hint. Only the third may change below.
    Data::ResultData result{300, 12.5, 40, 2, 1};
    Data::from_json(Json::parse(R"({"Moves": 41})"), result);
    EXPECT_EQ(result, (Data::ResultData{300, 12.5, 41, 2, 1}));
    Data::from_json(Json::parse("[1,2,3]"), result);
    EXPECT_EQ(result.Moves, 41) << "an array is not a record; nothing is read";
}

TEST(RecordJsonTest, ListElementsThatAreNotObjectsAreSkipped) {
    Data::PileData pile;
    Data::from_json(Json::parse(R"({"Id": 3, "ListCardInPile": [{"ID": 7}, 5, null, {"ID": 9}]})"),
                    pile);
    EXPECT_EQ(pile.Id, 3);
    // Two of the four elements are objects. The skipped ones leave no gap, so ID 9 moves up from
    // index 3 to index 1.
    ASSERT_EQ(pile.Count(), 2);
    EXPECT_EQ(pile.ListCardInPile[1]->ID, 9);
    // The pile's Id is 3, but reading does not copy it into the cards: a card without the key
    // keeps -1.
    EXPECT_EQ(pile.ListCardInPile[0]->CurrentPileStay, -1) << "new elements start as new records";
}

TEST(RecordJsonTest, GameStateKeysAndHistoryRoundTrip) {
    Morvik::Spider::MVC::GameState state;
    state.isDailyChallenge = true;
    state.NameMap = "Daily_3";
    state.Winrate = "-1";
    state.TrackingGameMode = "daily";
    state.ReplayMapString = "Data/Type2/Map_2_1";
    // The second entry has a negative IdCard, so the round trip also covers a signed value.
    state.moveHistory = {{12, 3, false, Data::CardStatus::Close},
                         {-99, 0, false, Data::CardStatus::Open}};
    // The date goes in through a setter and comes out through DateTimeSelected(), while its stored
    // key is "_DateTimeSelected" with the underscore.
    state.SetDateTimeSelected(Morvik::Spider::Utils::DateTime(2026, 3, 5));
    Json json = state;
    EXPECT_EQ(Keys(json), (std::vector<std::string>{"isDailyChallenge", "NameMap", "Winrate",
                                                    "TrackingGameMode", "ReplayMapString",
                                                    "moveHistory", "_DateTimeSelected"}));
    EXPECT_EQ(json["moveHistory"][0].dump(),
              R"({"IdCard":12,"OldPile":3,"IsPack":false,"ParentStatus":1})");
    Morvik::Spider::MVC::GameState read;
    Morvik::Spider::MVC::from_json(Json::parse(json.dump()), read);
    EXPECT_EQ(Json(read).dump(), json.dump());
    EXPECT_EQ(read.DateTimeSelected(), Morvik::Spider::Utils::DateTime(2026, 3, 5));
}

TEST(RecordJsonTest, ResultKeysAndBestResultCopy) {
    // 301.25 has an exact binary form, so the expected text can be compared character by
    // character.
    Data::ResultData result{850, 301.25, 150, 4, 2};
    EXPECT_EQ(Json(result).dump(),
              R"({"PlayScore":850,"Time":301.25,"Moves":150,"Undo":4,"Hint":2})");
    // The copy keeps the three values named by the function and sets Undo and Hint to zero.
    EXPECT_EQ(Data::ResultData::KeepScoreTimeMoves(result),
              (Data::ResultData{850, 301.25, 150, 0, 0}));
}

TEST(RecordJsonTest, DailyYearRecordWritesIsoDatesAndReadsThemBack) {
    Data::DataChallengeYear year = Data::DataChallengeYear::Build(2028);
    ASSERT_EQ(year.ListDataChallengeMonth.size(), 12u);
    // Lists count from zero: index 1 is February, and 2028 is divisible by 4, so it has 29 days.
    // In the same way index 2 is March and day index 4 is the 5th.
    EXPECT_EQ(year.ListDataChallengeMonth[1]->ListDayChallengeData.size(), 29u) << "leap year";
    EXPECT_TRUE(year.ListDataChallengeMonth[2]->UnlockDailyChallenge(
        Morvik::Spider::Utils::DateTime(2028, 3, 5)));
    Json json = year;
    EXPECT_EQ(Keys(json), (std::vector<std::string>{"Year", "ListDataChallengeMonth"}));
    EXPECT_EQ(Keys(json["ListDataChallengeMonth"][0]),
              (std::vector<std::string>{"IndexMonth", "ListDayChallengeData", "IsCompleted",
                                        "IsRewarded", "TotalUnlocked"}));
    EXPECT_EQ(json["ListDataChallengeMonth"][2]["ListDayChallengeData"][4].dump(),
              R"({"CurrentDateTime":"2028-03-05T00:00:00","IsUnlocked":true})");
    Data::DataChallengeYear read;
    Data::from_json(Json::parse(json.dump()), read);
    EXPECT_EQ(Json(read).dump(), json.dump());
    EXPECT_EQ(read.ListDataChallengeMonth[2]->TotalUnlocked, 1);
}

TEST(RecordJsonTest, DailyMonthRefusesASecondUnlockAndForeignDays) {
    Data::DataChallengeYear year = Data::DataChallengeYear::Build(2026);
    Data::DataChallengeMonth& march = *year.ListDataChallengeMonth[2];
    EXPECT_TRUE(march.UnlockDailyChallenge(Morvik::Spider::Utils::DateTime(2026, 3, 31)));
    EXPECT_FALSE(march.UnlockDailyChallenge(Morvik::Spider::Utils::DateTime(2026, 3, 31)));
    EXPECT_FALSE(march.UnlockDailyChallenge(Morvik::Spider::Utils::DateTime(2026, 4, 1)));
    // The 30th of March is still locked in this record, so only the year 2025 can be the reason
    // for this refusal. Matching the month and day alone would unlock it and make the total 2.
    EXPECT_FALSE(march.UnlockDailyChallenge(Morvik::Spider::Utils::DateTime(2025, 3, 30)));
    EXPECT_EQ(march.TotalUnlocked, 1);
    EXPECT_EQ(march.GetTotalDailyCompleted(), 1);
}

TEST(GameStateTest, WinrateTextIsTheTierOfTheRate) {
    Morvik::Spider::MVC::GameState state;
    // The rate is divided by ten and cut: 45 gives 4, 9 gives 0, 100 gives 10. -1 needs its own
    // path, because -1 / 10 is 0 in C++ and would read like a real rate of zero.
    const std::pair<int, const char*> cases[] = {
        {-1, "-1"}, {0, "0"}, {9, "0"}, {45, "4"}, {100, "10"}};
    for (const auto& [rate, text] : cases) {
        state.SetWinrate(rate);
        EXPECT_EQ(state.Winrate, text) << rate;
    }
}

TEST(RecordJsonTest, WritingADamagedTextDoesNotThrow) {
    Morvik::Spider::MVC::GameState state;
    // The length 6 counts four letters and two bytes that cannot occur in UTF-8. A plain dump()
    // throws on such text by default, which is why the write goes through ToCompactText.
    state.NameMap = std::string("Map_\xff\xfe", 6);
    std::string text;
    EXPECT_NO_THROW(text = Data::ToCompactText(Json(state)));
    EXPECT_NE(text.find("Map_"), std::string::npos);
    // Surviving the write is not enough: the result must still parse, or the saved state would be
    // lost at the next read.
    EXPECT_TRUE(Json::accept(text));
}
