/*
 * Checks how table cells become typed values, then the vector types, the shuffle and the colour
 * helper. Cells arrive by two roads: text passed through CSVReader, which types number-like cells
 * itself, or a CsvValue built by hand where a test needs to fix its kind. A LogCapture is created
 * just before the calls whose lines matter, so moving it changes what a test proves. The shuffle
 * tests own their seeded generators, which makes their draws repeatable.
 */
#include <gtest/gtest.h>

#include "config/csv_reader.h"
#include "config/json_object_extensions.h"
#include "config/serializable_vector.h"
#include "config/utils.h"
#include "engine/log.h"

namespace Morvik::Spider::Config {
namespace {

using J = JsonObjectExtensions;

// The cell must hold no comma or line break, or the reader would split it. The filler "row" is
// needed because a line whose first cell is empty is skipped, and at(0) would then throw.
CsvRow RowWith(const char* cell) {
    // Goes through the reader so the cell is typed exactly as a table's cell would be.
    std::vector<CsvRow> rows = CSVReader::Read(std::string("Id,Value\nrow,") + cell);
    return rows.at(0);
}

enum class ListReader { ListInt, SlotBlock };

struct ListCase {
    ListReader reader;
    const char* cell;
    std::vector<int> expected;
    const char* logged;  // a fragment of the expected error line, or nullptr for none
};

class RowListReaders : public testing::TestWithParam<ListCase> {};

TEST_P(RowListReaders, ReadTheNumbersBetweenTheBrackets) {
    const ListCase& c = GetParam();
    // Created before the row is built, so a case with no expected log line also requires the
    // reader itself to stay silent.
    engine::LogCapture log;
    CsvRow row = RowWith(c.cell);
    std::vector<int> values = c.reader == ListReader::ListInt
                                  ? J::parseCSVObjListInt(row, "Value")
                                  : J::parseCSVObjLisSlotBlock(row, "Value");
    EXPECT_EQ(values, c.expected) << c.cell;
    if (c.logged != nullptr) {
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.logged)) << c.cell;
    } else {
        EXPECT_TRUE(log.Lines().empty()) << c.cell;
    }
}

// The first and last pieces are dropped by position, not because they are brackets: "1;2;3" keeps
// only 2, and "5" keeps nothing. A bad piece between them is logged and skipped while its
// neighbours stay, so "[1;x;3]" gives 1 and 3. An empty pair of brackets is no error, but the
// empty piece in "[4;;5]" is.
INSTANTIATE_TEST_SUITE_P(
    Cases, RowListReaders,
    testing::Values(ListCase{ListReader::ListInt, "[1;2;3]", {1, 2, 3}, nullptr},
                    ListCase{ListReader::ListInt, "[]", {}, nullptr},
                    ListCase{ListReader::ListInt, "[10; 20 : 30]", {10, 20, 30}, nullptr},
                    ListCase{ListReader::ListInt, "[1;x;3]", {1, 3}, "Parse List int: "},
                    ListCase{ListReader::ListInt, "[-4;5]", {-4, 5}, nullptr},
                    // Without brackets the outer pieces are still dropped, as in the tables.
                    ListCase{ListReader::ListInt, "1;2;3", {2}, nullptr},
                    ListCase{ListReader::ListInt, "5", {}, nullptr},
                    ListCase{ListReader::SlotBlock, "[4;5]", {4, 5}, nullptr},
                    ListCase{ListReader::SlotBlock, "[]", {}, nullptr},
                    ListCase{ListReader::SlotBlock, "7", {}, nullptr},
                    ListCase{ListReader::SlotBlock, "[4;;5]", {4, 5}, "Parse slot block: "},
                    ListCase{ListReader::SlotBlock, "[4;y]", {4}, "Parse slot block: "}),
    [](const testing::TestParamInfo<ListCase>& info) {
        // Test names must be unique and cannot hold brackets or semicolons, so the index stands in
        // for the cell: the first slot case becomes SlotBlock_7.
        return std::string(info.param.reader == ListReader::ListInt ? "ListInt_" : "SlotBlock_") +
               std::to_string(info.index);
    });

TEST(JsonObjectExtensions, RewardTextsSplitAtUnderscoresAndSpaces) {
    EXPECT_EQ(J::parseJsonObjToReward(CsvValue("10_20 30")), (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(J::parseJsonObjToReward(CsvValue(5)), (std::vector<int>{5}));
    engine::LogCapture log;
    // The doubled underscore leaves an empty piece between 1 and 2, which is reported and skipped.
    EXPECT_EQ(J::parseJsonObjToReward(CsvValue("1__2")), (std::vector<int>{1, 2}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Parse reward"));
}

TEST(JsonObjectExtensions, TypedReadsRefuseCellsOfAnotherKindWithALogLine) {
    CsvRow row =
        CSVReader::Read("Name,Count,Ratio,Flag,Big,Off\nMap_1,12,0.25,TRUE,5000000000,0").at(0);
    // A text read accepts a number and writes it back as text; a missing column gives an empty
    // string, not nullopt.
    EXPECT_EQ(J::parseJsonString(row, "Count"), "12");
    EXPECT_EQ(J::parseJsonString(row, "Missing"), "");
    EXPECT_EQ(J::parseJsonInt(row, "Count"), 12);
    EXPECT_EQ(J::parseJsonFloat(row, "Count"), 12.0f);
    EXPECT_EQ(J::parseJsonFloat(row, "Ratio"), 0.25f);
    EXPECT_EQ(J::parseJsonBool(row, "Flag"), true);
    EXPECT_EQ(J::parseJsonBool(row, "Off"), false);
    // The fallback covers both an absent column and a cell of the wrong kind.
    EXPECT_EQ(J::tryParseJsonInt(row, "Missing", -1), -1);
    EXPECT_EQ(J::tryParseJsonInt(row, "Name", -1), -1);
    EXPECT_FALSE(J::parseJsonKey(row, "Missing").has_value());

    // Starts only here because the fallback read of "Name" above may log as well; the warning must
    // come from the plain read below.
    engine::LogCapture log;
    EXPECT_EQ(J::parseJsonInt(row, "Name"), std::nullopt);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"Name\" holds \"Map_1\""));
    EXPECT_EQ(J::parseJsonBool(row, "Ratio"), std::nullopt);
    EXPECT_TRUE(J::tryParseJsonBool(row, "Ratio", true));
}

TEST(JsonObjectExtensions, LongReadsNumbersBeyondThirtyTwoBits) {
    // 9000000000 is above the 32-bit limit of 2147483647. Floats of this size lie 1024 apart and
    // it falls between two of them, so a float cannot hold it exactly.
    CsvRow row = CSVReader::Read("Id,Big\nx,9000000000").at(0);
    // The reader made it a (rounded) decimal; the long reader must not return a rounded value.
    ASSERT_TRUE(row.at("Big").IsFloat());
    EXPECT_EQ(J::parseJsonLong(row, "Big"), std::nullopt);
    // Skips the reader, so the digits stay text and can be parsed without rounding.
    CsvRow asText{{"Big", CsvValue(std::string("9000000000"))}};
    EXPECT_EQ(J::parseJsonLong(asText, "Big"), 9000000000LL);
}

TEST(SerializableVector, TextFormAndEngineVectors) {
    EXPECT_EQ(SerializableVector2(1.5f, -2).ToString(), "[1.5, -2]");
    EXPECT_EQ(SerializableVector3(0, 1, 2.25f).ToString(), "[0, 1, 2.25]");
    SerializableVector2 fromEngine(engine::Vec2{3, 4});
    EXPECT_EQ(fromEngine.ToVec2(), (engine::Vec2{3, 4}));
    nlohmann::json json = SerializableVector3(1, 2, 3);
    // JSON writes whole floats with ".0", unlike ToString above.
    EXPECT_EQ(json.dump(), R"({"x":1.0,"y":2.0,"z":3.0})");
    EXPECT_EQ(json.get<SerializableVector3>(), SerializableVector3(1, 2, 3));
}

TEST(Utils, ShuffleListDrawsEveryElementOnceAndEmptiesTheList) {
    std::vector<int> list{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::mt19937 random(42);
    std::vector<int> shuffled = Utils::Utils::ShuffleList(list, random);
    EXPECT_TRUE(list.empty());
    std::vector<int> sorted = shuffled;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

    // A new list is needed because the first call emptied the other one; equal input and equal
    // seed must give the same order.
    std::vector<int> again{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::mt19937 sameSeed(42);
    EXPECT_EQ(Utils::Utils::ShuffleList(again, sameSeed), shuffled);
}

TEST(Utils, ShuffleListIsUniformOverFirstPositions) {
    // Every element must be able to come first, about equally often: a draw that skipped the
    // last index (an off-by-one in the range) would never put 3 first.
    std::mt19937 random(7);
    // Indexed by the value that came first. With 4000 rounds over 4 values each should count about
    // 1000; the standard deviation is about 27, so 150 leaves wide room for chance.
    int firsts[4] = {0, 0, 0, 0};
    for (int round = 0; round < 4000; ++round) {
        // Rebuilt in each round because the shuffle empties it, while the generator runs on so
        // that the rounds differ.
        std::vector<int> list{0, 1, 2, 3};
        ++firsts[Utils::Utils::ShuffleList(list, random).front()];
    }
    for (int count : firsts)
        EXPECT_NEAR(count, 1000, 150);
}

TEST(Utils, ChangeColorKeepsTheHue) {
    // The second argument replaces the alpha, 1.0 by 0.5; red, green and blue pass through
    // unchanged.
    engine::Color color = Utils::Utils::ChangeColor({0.2f, 0.4f, 0.6f, 1.0f}, 0.5f);
    EXPECT_EQ(color, (engine::Color{0.2f, 0.4f, 0.6f, 0.5f}));
}

}  // namespace
}  // namespace Morvik::Spider::Config
