/*
 * Checks the text form of a deal: it survives writing and parsing, broken input is refused with a
 * reason that names the problem, and loading from a file also logs the path that failed.
 */
#include "tools/solver/deal.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/log.h"
#include "test_support/temp_folder.h"
#include "tools/solver/deal_generator.h"

namespace Morvik::Spider::Tools::Solver {
namespace {

// Writes the values unchecked, so the tests can build lists that a real deal could not produce.
std::string ListOf(const std::vector<int>& values) {
    std::string text = "{\"ListCard\":[";
    for (std::size_t i = 0; i < values.size(); ++i)
        text += (i ? "," : "") + std::to_string(values[i]);
    return text + "]}";
}

std::vector<int> OneSuitCards() {
    return DealGenerator(1).CardList(8);
}

TEST(DealTest, ParsesWhatItWrites) {
    SeededRandom random(3);
    const Deal deal = DealGenerator(4).Generate(random);
    const auto parsed = Deal::Parse(deal.ToJson());
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->Numbers(), deal.Numbers());
    EXPECT_EQ(parsed->SuitCount(), 4);
}

TEST(DealTest, RefusesBrokenFilesWithAReason) {
    auto wrongCount = OneSuitCards();
    wrongCount[0] = 4;  // nine Twos and seven Aces
    // Positions 13 to 38 receive one run of suit 1 (1, 5, up to 49) and one of suit 2 (2, 6, up to
    // 50), while the rest stay in suit 0. The number of entries is unchanged, so the list gets
    // past the length check.
    auto threeSuits = OneSuitCards();
    for (int i = 0; i < 13; ++i)
        threeSuits[13 + i] = 1 + 4 * i;
    for (int i = 0; i < 13; ++i)
        threeSuits[26 + i] = 2 + 4 * i;
    auto outOfRange = OneSuitCards();
    // Card numbers run from 0 to 51, so 52 is the first one out of range.
    outOfRange[7] = 52;
    // Each reason is a fragment to be found somewhere in the error. For the quoted entry,
    // substr(14) skips the 13 characters before the first value and the single digit of that
    // value, so only entry 0 turns into a string.
    const struct {
        std::string text;
        std::string reason;
    } cases[] = {
        {"", "not valid JSON"},
        {"{\"ListCard\":[1,2,", "not valid JSON"},
        {"[1,2,3]", "no \"ListCard\""},
        {"{\"Cards\":[]}", "no \"ListCard\""},
        {ListOf({0, 4, 8}), "holds 3 entries"},
        {ListOf(outOfRange), "entry 7 is not a card number"},
        {"{\"ListCard\":[\"0\"" + ListOf(OneSuitCards()).substr(14), "entry 0 is not"},
        {ListOf(wrongCount), "occurs"},
        {ListOf(threeSuits), "three suits"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Deal::Parse(c.text, &error).has_value()) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(DealTest, LoadLogsAMissingOrBrokenFile) {
    test_support::TempFolder folder;
    const std::string broken = folder.Path() + "/broken.json";
    // The unnamed stream is destroyed at the end of this statement, which writes and closes the
    // file before Load reads it.
    std::ofstream(broken) << "{\"ListCard\":[1,2]}";
    for (const std::string& path : {folder.Path() + "/missing.json", broken}) {
        // A new capture for each path, so each file must log an error of its own.
        engine::LogCapture log;
        std::string error;
        EXPECT_FALSE(Deal::Load(path, &error).has_value());
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, path)) << path;
        EXPECT_NE(error.find(path), std::string::npos);
    }
}

}  // namespace
}  // namespace Morvik::Spider::Tools::Solver
