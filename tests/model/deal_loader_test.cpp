// Deal files becoming boards: the layout of a dealt board, the folders read, and the refusal of
// broken files with the notice while the previous board stays.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/resources.h"
#include "model/deal_loader.h"
#include "model/handle_text_file.h"
#include "model/level_data.h"
#include "model/process_data.h"
#include "model_test_support.h"
#include "test_support/temp_folder.h"

using namespace model_test;
using Morvik::Spider::Data::CardLocation;
using Morvik::Spider::Data::CardStatus;
using Morvik::Spider::MVC::DealLoader;
using Morvik::Spider::MVC::HandleTextFile;

namespace {

// A two-suit deal: each of the 26 values four times, in a fixed order.
std::vector<int> TwoSuitDeal() {
    // A face value is rank * 4 + suit, here with suits 0 and 1, so each copy runs 0, 1, 4, 5 up to
    // 48, 49. One copy is 26 cards and four make 104, which puts equal values 26 places apart.
    std::vector<int> cards;
    for (int copy = 0; copy < 4; ++copy) {
        for (int rank = 0; rank < 13; ++rank) {
            cards.push_back(rank * 4);
            cards.push_back(rank * 4 + 1);
        }
    }
    return cards;
}

// Wraps the values in the one field a deal file needs, {"ListCard": [...]}. The values aren't
// checked, so broken deals can be built with it too.
std::string DealText(const std::vector<int>& cards) {
    return Morvik::Spider::Data::Json{{"ListCard", cards}}.dump();
}

// The loaders in these tests are given this fixture's notices event, and everything raised on it
// lands in shown in order. A test can therefore compare the exact list of messages, or show that
// there were none.
class DealLoaderTest : public ModelTest {
  protected:
    void SetUp() override {
        ModelTest::SetUp();
        noticeToken = notices.Subscribe([this](const std::string& text) { shown.push_back(text); });
    }
    void TearDown() override {
        // The content root is static state that outlives the test. Without this reset, later tests
        // would go on looking in this test's temporary folder.
        engine::Resources::SetContentRoot("");
        ModelTest::TearDown();
    }

    // Points the content folder at a temporary one holding the given files.
    void UseContent(const std::vector<std::pair<std::string, std::string>>& files) {
        // Paths are relative to the content root and may name folders that don't exist yet, so the
        // parents are created first. The root is switched only after all files are written.
        for (const auto& [path, text] : files) {
            std::filesystem::path file = std::filesystem::path(content.Path()) / path;
            std::filesystem::create_directories(file.parent_path());
            std::ofstream(file) << text;
        }
        engine::Resources::SetContentRoot(content.Path());
    }

    test_support::TempFolder content;
    engine::Event<std::string> notices;
    engine::EventToken noticeToken = 0;
    std::vector<std::string> shown;
};

}  // namespace

TEST_F(DealLoaderTest, DealtBoardHasTheShippedLayout) {
    std::vector<int> cards = TwoSuitDeal();
    auto deck = DealLoader::CreateDeckDataFromListCard(cards);
    ASSERT_EQ(deck.ListPile.size(), 10u);
    // The first four piles get a sixth card because 54 cards dealt round ten piles leave 4 over
    // after five full rounds.
    const int expectedSizes[10] = {6, 6, 6, 6, 5, 5, 5, 5, 5, 5};
    for (int p = 0; p < 10; ++p) {
        const auto& pile = deck.ListPile[static_cast<std::size_t>(p)];
        EXPECT_EQ(pile.Id, p);
        ASSERT_EQ(pile.Count(), expectedSizes[p]) << "pile " << p;
        EXPECT_EQ(pile.GetTotalCardOpen(), 1) << "only the exposed card is face up";
        EXPECT_TRUE(pile.GetLastCardRealTime()->IsOpen());
        for (int i = 0; i < pile.Count(); ++i) {
            const auto& card = *pile.ListCardInPile[static_cast<std::size_t>(i)];
            // The ID is the card's position in the file. Row 2 of pile 3 holds ID 23, and the
            // sixth row of piles 0 to 3 holds 50 to 53.
            EXPECT_EQ(card.ID, i * 10 + p) << "cards go round the piles in file order";
            EXPECT_EQ(card.Location, CardLocation::InPile);
            EXPECT_EQ(card.CurrentPileStay, p);
        }
    }
    // Pile 0 ends on row 5, so its last card is 5 * 10 + 0 = 50; pile 9 ends on row 4 with 4 * 10
    // + 9 = 49.
    EXPECT_EQ(deck.ListPile[0].GetLastCardRealTime()->ID, 50);
    EXPECT_EQ(deck.ListPile[9].GetLastCardRealTime()->ID, 49);
    ASSERT_EQ(deck.CardStock.Count(), 50);
    for (int i = 0; i < 50; ++i) {
        const auto& card = *deck.CardStock.ListCardInStock[static_cast<std::size_t>(i)];
        // The stock continues where the piles stopped, with IDs 54 to 103.
        EXPECT_EQ(card.ID, 54 + i) << "the stock deals in file order";
        EXPECT_EQ(card.NumberID, cards[static_cast<std::size_t>(54 + i)]);
        // Stock cards already carry the Open status, unlike the covered cards in the piles.
        EXPECT_EQ(card.Status, CardStatus::Open);
        EXPECT_EQ(card.Location, CardLocation::InStock);
    }
    EXPECT_EQ(deck.ListFoundation.size(), 8u);
    for (const auto& foundation : deck.ListFoundation)
        EXPECT_TRUE(foundation.IsEmpty());
}

// Face values repeat within a deal, so only the ID can serve as the key of the card index. An
// index by NumberID would hold 26 entries here instead of 104.
TEST_F(DealLoaderTest, EqualFaceValuesStayDistinctCardsByID) {
    model().SetDeskData(DealLoader::CreateDeckDataFromListCard(TwoSuitDeal()));
    ASSERT_EQ(model().DicCard.size(), 104u);
    // Cards 0 and 26 are both the Ace of spades.
    auto first = model().FindCard(0);
    auto second = model().FindCard(26);
    EXPECT_EQ(first->NumberID, second->NumberID);
    // This compares the references, not the faces: two separate records must exist.
    EXPECT_NE(first, second);
}

TEST_F(DealLoaderTest, ShippedDealsLoadByNameNumberAndDailyFile) {
    DealLoader loader(model(), notices);
    // There is no three-suit folder, so only 1, 2 and 4 are tried. The type must be changed before
    // loading, since it selects the folder in which a bare name is looked up.
    for (int suits : {1, 2, 4}) {
        model().ChangeTypeMap(suits);
        const std::string name = "Map_" + std::to_string(suits) + "_3";
        ASSERT_TRUE(loader.LoadMapWithNameMap(name)) << name;
        // The replay path is the folder plus the name, without an extension. That is the form
        // LoadMapWithPath takes, so the path can be handed straight back to it below.
        EXPECT_EQ(model().gameState.ReplayMapString, HandleTextFile::FolderOf(suits) + name);
        // Counting the suits of the parsed deal shows that the file really came from the folder
        // for this type, not just that some file loaded.
        EXPECT_EQ(Morvik::Spider::Data::CountSuits(loader.LastLevelData()->ListCard), suits);
        ASSERT_TRUE(loader.LoadMap(4));
        ASSERT_TRUE(loader.LoadMapWithPath(model().gameState.ReplayMapString));
    }
    // Any shipped daily deal will do: take the first file of the folder.
    auto dailyRoot =
        std::filesystem::path(engine::Resources::ContentRoot()) / "Data" / "DailyChallenge";
    std::string dailyName;
    // Directory order is unspecified, so the test relies only on there being one JSON file and
    // passes its name without the extension.
    for (const auto& entry : std::filesystem::directory_iterator(dailyRoot)) {
        if (entry.path().extension() == ".json") {
            dailyName = entry.path().stem().string();
            break;
        }
    }
    ASSERT_FALSE(dailyName.empty());
    ASSERT_TRUE(loader.LoadMapDailyChallenge(dailyName));
    EXPECT_EQ(model().DeckData.GetTotalCardOnPile(), 54);
    EXPECT_TRUE(shown.empty());
}

TEST_F(DealLoaderTest, AnySuitCountOtherThanOneOrTwoReadsTheFourSuitFolder) {
    for (int typeMap : {0, 3, 4, 7})
        EXPECT_EQ(HandleTextFile::FolderOf(typeMap), "Data/Type4/");
    EXPECT_EQ(HandleTextFile::FolderOf(1), "Data/Type1/");
    EXPECT_EQ(HandleTextFile::FolderOf(2), "Data/Type2/");
    // Type 3 goes to the four-suit folder, so a four-suit name must load under it and the recorded
    // path must show Type4.
    model().ChangeTypeMap(3);
    DealLoader loader(model(), notices);
    EXPECT_TRUE(loader.LoadMapWithNameMap("Map_4_1"));
    EXPECT_EQ(model().gameState.ReplayMapString, "Data/Type4/Map_4_1");
}

// One damaged file. The reason ties each case to its own check in the parser; without it, a file
// refused for the wrong cause would still pass.
struct BrokenDeal {
    const char* name;
    std::string text;
    const char* reason;  // a fragment of the log line
    // googletest finds this function by argument lookup and prints the name in failure messages
    // instead of the raw bytes of the struct.
    friend void PrintTo(const BrokenDeal& c, std::ostream* out) { *out << c.name; }
};

class BrokenDealTest : public DealLoaderTest, public ::testing::WithParamInterface<BrokenDeal> {};

// Loads a good deal, changes the game state, then tries the broken file and checks that nothing of
// the running game was replaced.
TEST_P(BrokenDealTest, IsRefusedWithTheNoticeAndThePreviousBoardStays) {
    // The good and the broken file lie in the same folder, so the two loads differ only in the
    // file's content.
    UseContent({{"Data/Type2/Map_2_0.json", DealText(TwoSuitDeal())},
                {"Data/Type2/Broken.json", GetParam().text}});
    model().ChangeTypeMap(2);
    DealLoader loader(model(), notices);
    ASSERT_TRUE(loader.LoadMapWithNameMap("Map_2_0"));
    // A successful install clears score and history. Giving both a value first makes an install
    // that happened by mistake visible.
    model().AddPlayScore(40);
    model().AddStepMove(50, 0, false, CardStatus::Close);
    // The board is compared as text, which covers all serialized fields at once. The card
    // reference is kept as well, because a rebuilt board could have the same text but different
    // records.
    const std::string before = Morvik::Spider::Data::Json(model().DeckData).dump();
    auto cardBefore = model().FindCard(50);

    // Capture starts after the good load, so the warning found below must come from the broken
    // file.
    engine::LogCapture log;
    EXPECT_FALSE(loader.LoadMapWithNameMap("Broken"));
    EXPECT_EQ(shown, (std::vector<std::string>{"Can't load level map : Broken"}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, GetParam().reason)) << GetParam().name;
    EXPECT_EQ(Morvik::Spider::Data::Json(model().DeckData).dump(), before);
    EXPECT_EQ(model().FindCard(50), cardBefore) << "the card index still fits the board";
    EXPECT_EQ(model().MyResult.PlayScore, 40);
    EXPECT_EQ(model().gameState.moveHistory.size(), 1u);
    EXPECT_EQ(model().gameState.ReplayMapString, "Data/Type2/Broken")
        << "the path is recorded even when the file fails";
    // The last level data is also still that of the good deal, so it is replaced only on success.
    EXPECT_EQ(loader.LastLevelData()->ListCard, TwoSuitDeal());
}

// Changes one value and keeps the length at 104, so the count check passes and the checks on the
// values are reached. WithValue(0, 4) leaves value 0 three times and value 4 five times, where two
// suits call for 104 / 26 = 4 of each.
std::string WithValue(std::size_t index, int value) {
    std::vector<int> cards = TwoSuitDeal();
    cards[index] = value;
    return DealText(cards);
}

std::string ThreeSuits() {
    // 104 cards over three suits cannot split evenly into whole decks.
    std::vector<int> cards;
    // i % 39 walks one run of 13 ranks in suits 0 to 2: i = 38 gives 12 * 4 + 2 = 50. The 104
    // cards make two such runs and 26 cards of a third.
    for (int i = 0; i < 104; ++i)
        cards.push_back((i % 39) / 3 * 4 + i % 3);
    return DealText(cards);
}

std::string OneSuitWithWrongCounts() {
    std::vector<int> cards;
    // The first nine cards are all value 0, and the rest follow the normal cycle of 13. Value 0
    // then appears 9 + 7 = 16 times, and values 4 to 32 appear 7 times each instead of 8.
    for (int i = 0; i < 104; ++i)
        cards.push_back(i < 9 ? 0 : (i % 13) * 4);
    return DealText(cards);
}

// Test names are built from the index because googletest allows no spaces in them, and the case
// names have some.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenDealTest,
    ::testing::Values(
        BrokenDeal{"not JSON", "{\"ListCard\": [1, 2,", "not JSON"},
        BrokenDeal{"empty file", "", "empty"},
        BrokenDeal{"no ListCard", R"({"Cards": [1, 2, 3]})", "no \"ListCard\""},
        BrokenDeal{"ListCard not a list", R"({"ListCard": 5})", "not a list"},
        BrokenDeal{"103 entries",
                   [] {
                       // The lambda is called on the spot, so the parameter holds the finished
                       // text.
                       auto cards = TwoSuitDeal();
                       cards.pop_back();
                       return DealText(cards);
                   }(),
                   "103 cards"},
        BrokenDeal{"105 entries",
                   [] {
                       auto cards = TwoSuitDeal();
                       // The extra 0 is a valid face value, so the length is what this case breaks
                       // first.
                       cards.push_back(0);
                       return DealText(cards);
                   }(),
                   "105 cards"},
        BrokenDeal{"a value of 52", WithValue(17, 52), "outside 0..51"},
        BrokenDeal{"a negative value", WithValue(3, -1), "outside 0..51"},
        BrokenDeal{"a text value", R"({"ListCard": ["4"]})", "not a whole number"},
        BrokenDeal{"a fractional value", R"({"ListCard": [4.5]})", "not a whole number"},
        BrokenDeal{"three suits", ThreeSuits(), "three suits"},
        BrokenDeal{"wrong counts in one suit", OneSuitWithWrongCounts(), "times instead of 8"},
        BrokenDeal{"a two-suit value out of place", WithValue(0, 4), "times instead of 4"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(DealLoaderTest, MissingFilesGiveTheNoticeForWhatWasAskedFor) {
    DealLoader loader(model(), notices);
    // A fresh model has type 1, so this name is found in the one-suit folder. It gives the failed
    // loads below a board to leave alone.
    ASSERT_TRUE(loader.LoadMapWithNameMap("Map_1_0"));
    engine::LogCapture log;
    EXPECT_FALSE(loader.LoadMapWithPath("Data/Type1/Map_1_999"));
    // A missing file is logged as an error, while a file that is present but broken gets a
    // warning.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "file null Data/Type1/Map_1_999"));
    EXPECT_FALSE(loader.LoadMap(999));
    EXPECT_FALSE(loader.LoadMapWithNameMap("../../etc/passwd"));
    EXPECT_FALSE(loader.LoadMapDailyChallenge("Daily_999"));
    EXPECT_FALSE(loader.LoadMapWithNameMap("")) << "the folder itself is not a deal";
    // Each notice repeats the request as the caller made it: a full path, a bare number or a name,
    // not the path that was tried.
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "Can't load level map : Data/Type1/Map_1_999",
                         "Can't load level map : 999", "Can't load level map : ../../etc/passwd",
                         "Can't load level map : Daily_999", "Can't load level map : "}));
    EXPECT_EQ(model().DeckData.GetTotalCardOnStock(), 50);
}

TEST_F(DealLoaderTest, EveryShippedDealFileIsAWholeDeal) {
    for (const char* folder : {"Type1", "Type2", "Type4", "DailyChallenge"}) {
        auto root = std::filesystem::path(engine::Resources::ContentRoot()) / "Data" / folder;
        // The files are counted so that an empty folder can't pass by giving the loop nothing to
        // check.
        int files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(root)) {
            if (entry.path().extension() != ".json")
                continue;
            std::ifstream in(entry.path());
            std::string text((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
            std::string problem;
            // The parser puts its reason into problem, so a failure names both the file and what
            // is wrong with it.
            EXPECT_TRUE(Morvik::Spider::Data::ParseLevelData(text, &problem).has_value())
                << entry.path() << ": " << problem;
            ++files;
        }
        EXPECT_GE(files, 5) << folder;
    }
}

TEST_F(DealLoaderTest, DeveloperRewriteWritesEachDealOncePerStep) {
    // A content folder holding only the first five two-suit deals, so the walk over seven
    // numbers finds two missing whatever the shipped set holds.
    test_support::TempFolder content;
    // The shipped root has to be read before the switch below, both for copying and for restoring
    // it.
    const std::string shippedRoot = engine::Resources::ContentRoot();
    std::filesystem::create_directories(content.Path() + "/Data/Type2");
    for (int i = 0; i < 5; ++i) {
        const std::string name = "/Data/Type2/Map_2_" + std::to_string(i) + ".json";
        std::filesystem::copy_file(shippedRoot + name, content.Path() + name);
    }
    engine::Resources::SetContentRoot(content.Path());
    // The destructor puts the root back even when an ASSERT leaves the test early. Being declared
    // after content, it runs before that folder object is destroyed.
    struct RestoreRoot {
        std::string root;
        ~RestoreRoot() { engine::Resources::SetContentRoot(root); }
    } restore{shippedRoot};

    test_support::TempFolder output;
    Morvik::Spider::MVC::ProcessData process;
    process.Start(output.Path(), 7);
    engine::LogCapture log;
    int steps = 0;
    // Step returns false on the call that finishes the walk, so seven numbers give six true
    // results. The numbers 0 to 4 are written; 5 and 6 are missing.
    while (process.Step())
        ++steps;
    EXPECT_EQ(steps, 6) << "the seventh step ends the run";
    EXPECT_EQ(process.Written(), 5);
    EXPECT_EQ(process.Missing(), 2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Thieu file Data/Type2/Map_2_6"));
    // The output keeps the relative path of the deal under the output folder but ends in .txt.
    std::ifstream in(output.Path() + "/Data/Type2/Map_2_3.txt");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto written = Morvik::Spider::Data::ParseLevelData(text);
    ASSERT_TRUE(written.has_value());
    auto shipped =
        Morvik::Spider::Data::ParseLevelData(*engine::Resources::LoadText("Data/Type2/Map_2_3"));
    // The parsed lists are compared, not the texts, so a rewrite may change the formatting but not
    // the cards.
    EXPECT_EQ(written->ListCard, shipped->ListCard);

    Morvik::Spider::MVC::ProcessData idle;
    idle.Start("");
    EXPECT_FALSE(idle.Step()) << "no folder, nothing to do";
}
