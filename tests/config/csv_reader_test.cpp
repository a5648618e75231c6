/*
 * Feeds whole table texts to CSVReader::Read and compares the rows that come back, cell kinds
 * included. The header line names the columns, and each later line becomes a map from column to
 * typed value. The table of cases covers cleaning and typing of cells; separate tests cover line
 * ends, quoted commas and how a typed number is written back.
 */
#include "config/csv_reader.h"

#include <gtest/gtest.h>

#include "engine/log.h"

namespace Morvik::Spider::Config {
namespace {

struct ReadCase {
    // Used directly as the test's name suffix, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    const char* text;
    std::vector<CsvRow> expected;
};

class CSVReaderRead : public testing::TestWithParam<ReadCase> {};

TEST_P(CSVReaderRead, GivesTheRowsOfTheText) {
    EXPECT_EQ(CSVReader::Read(GetParam().text), GetParam().expected);
}

// In the backslash case the cell \"7\" begins with a backslash, so only its closing quote stands
// at an end and is removed. Dropping the backslashes then leaves a quote followed by 7, which is
// not a number and stays text.
INSTANTIATE_TEST_SUITE_P(
    Cases, CSVReaderRead,
    testing::Values(
        ReadCase{"TextAndInteger",
                 "MapID,Winrate\nMap_1_5,45",
                 {{{"MapID", "Map_1_5"}, {"Winrate", 45}}}},
        ReadCase{"EmptyFirstCellSkipsTheLine",
                 "MapID,Winrate\n,45\nMap_2,3\n\n",
                 {{{"MapID", "Map_2"}, {"Winrate", 3}}}},
        ReadCase{
            "QuotesAreRemovedThenTyped", "A,B\n\"Map_1\",\"60\"", {{{"A", "Map_1"}, {"B", 60}}}},
        // Quotes go first, backslashes after: an escaped quote leaves its quote behind.
        ReadCase{"BackslashesAreRemoved", "A,B\nx\\y,\\\"7\\\"", {{{"A", "xy"}, {"B", "\"7"}}}},
        ReadCase{
            "DecimalsAndNegatives", "A,B,C\n0.5,-3,1e2", {{{"A", 0.5f}, {"B", -3}, {"C", 100.0f}}}},
        ReadCase{"LeadingZerosBecomeNumbers", "A\n007", {{{"A", 7}}}},
        ReadCase{"NanAndInfStayTexts", "A,B\nnan,inf", {{{"A", "nan"}, {"B", "inf"}}}},
        ReadCase{"TooLargeForAnIntegerIsADecimal", "A\n5000000000", {{{"A", 5e9f}}}},
        ReadCase{"DayTextStaysText",
                 "MapID,Day\nDaily_1,01/02",
                 {{{"MapID", "Daily_1"}, {"Day", "01/02"}}}},
        ReadCase{"ShortLineLeavesColumnsOut", "A,B,C\nx,1", {{{"A", "x"}, {"B", 1}}}},
        ReadCase{"HeaderOnlyGivesNothing", "MapID,Winrate", {}},
        ReadCase{"EmptyTextGivesNothing", "", {}},
        ReadCase{"ByteOrderMarkIsNotPartOfTheFirstColumn",
                 "\xEF\xBB\xBFMapID\nMap_3",
                 {{{"MapID", "Map_3"}}}},
        ReadCase{"ListCellKeepsItsText", "Slots\n[1;2;3]", {{{"Slots", "[1;2;3]"}}}}),
    [](const testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

TEST(CSVReader, AllFourLineEndsGiveTheSameRows) {
    std::vector<CsvRow> unix = CSVReader::Read("MapID,Winrate\nMap_1,10\nMap_2,20");
    // Without this check the comparisons below would also pass if every form gave no rows at all.
    ASSERT_EQ(unix.size(), 2u);
    EXPECT_EQ(CSVReader::Read("MapID,Winrate\r\nMap_1,10\r\nMap_2,20\r\n"), unix);
    EXPECT_EQ(CSVReader::Read("MapID,Winrate\rMap_1,10\rMap_2,20"), unix);
    EXPECT_EQ(CSVReader::Read("MapID,Winrate\n\rMap_1,10\n\rMap_2,20"), unix);
}

TEST(CSVReader, AQuotedCommaSplitsTheCellAndIsReported) {
    engine::LogCapture log;
    std::vector<CsvRow> rows = CSVReader::Read("Name,Score\n\"Smith, J\",5");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("Name"), CsvValue("Smith"));
    EXPECT_EQ(rows[0].at("Score"), CsvValue(" J"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "line 2 has 3 cells for 2 columns"));
}

TEST(CsvValue, NumbersWriteBackInTheirShortestForm) {
    // Spaces around a number and a leading plus are accepted when typing a cell; "1.2.3" is no
    // number and keeps its text.
    EXPECT_EQ(CsvValue::FromCell("007").ToText(), "7");
    EXPECT_EQ(CsvValue::FromCell("0.50").ToText(), "0.5");
    EXPECT_EQ(CsvValue::FromCell(" 12 ").ToText(), "12");
    EXPECT_EQ(CsvValue::FromCell("+4").ToText(), "4");
    EXPECT_EQ(CsvValue::FromCell("1.2.3").ToText(), "1.2.3");
}

}  // namespace
}  // namespace Morvik::Spider::Config
