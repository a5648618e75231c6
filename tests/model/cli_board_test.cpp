// spider-cli board DEAL_FILE: the board as one line of JSON, or one line of refusal and a
// failing exit status.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/resources.h"
#include "model/json_fields.h"
#include "test_support/temp_folder.h"

namespace {

// A status of -1 means no exit code was obtained: the pipe didn't open, or the program ended some
// other way than by exiting.
struct CliRun {
    int status = -1;
    std::string output;  // standard output and standard error together
};

// Both strings reach the shell unquoted, so callers must quote paths themselves. The environment
// text is a NAME='value' prefix, which the shell applies to this one command only.
CliRun RunCli(const std::string& arguments, const std::string& environment = "") {
    const std::string command = environment + " '" SPIDER_CLI_PATH "' " + arguments + " 2>&1";
    CliRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.output.append(buffer, read);
    // pclose returns a packed wait status, not the exit code, so it has to be unpacked before a
    // test can compare it with 0 or 1.
    const int raw = ::pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

std::string ShippedDeal(const char* relative) {
    return "'" + (std::filesystem::path(engine::Resources::ContentRoot()) / relative).string() +
           "'";
}

// Counts newline characters, so a result of 1 also demands that the line is terminated: "abc"
// without a newline counts as 0.
int Lines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

TEST(CliBoardTest, PrintsTheDealtBoardAsOneLineOfJson) {
    CliRun run = RunCli("board " + ShippedDeal("Data/Type4/Map_4_2.json"));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Lines(run.output), 1);
    // With exceptions turned off, broken output gives a value that isn't an object, and the next
    // check prints it.
    auto board = Morvik::Spider::Data::Json::parse(run.output, nullptr, false);
    ASSERT_TRUE(board.is_object()) << run.output;
    EXPECT_EQ(board["ListPile"].size(), 10u);
    // Four piles of 6 and six of 5 use 54 cards, which leaves 50 of the 104 for the stock.
    EXPECT_EQ(board["ListPile"][0]["ListCardInPile"].size(), 6u);
    EXPECT_EQ(board["ListPile"][9]["ListCardInPile"].size(), 5u);
    EXPECT_EQ(board["CardStock"]["ListCardInStock"].size(), 50u);
    EXPECT_EQ(board["ListFoundation"].size(), 8u);
}

TEST(CliBoardTest, RefusesBadInputWithOneLine) {
    test_support::TempFolder folder;
    const std::string shortDeal = folder.Path() + "/short.json";
    // The unnamed stream is destroyed at the end of the statement, so the file is flushed and
    // closed before the program reads it.
    std::ofstream(shortDeal) << R"({"ListCard": [0, 4, 8]})";
    const std::string notJson = folder.Path() + "/garbage.json";
    std::ofstream(notJson) << "ListCard: 0 4 8";
    const struct {
        std::string arguments;
        const char* message;
    } cases[] = {
        {"board '" + shortDeal + "'", "holds 3 cards instead of 104"},
        {"board '" + notJson + "'", "not JSON"},
        {"board '" + folder.Path() + "/none.json'", "cannot read"},
        {"board", "usage: spider-cli board DEAL_FILE"},
    };
    for (const auto& c : cases) {
        CliRun run = RunCli(c.arguments);
        EXPECT_EQ(run.status, 1) << c.arguments;
        EXPECT_EQ(Lines(run.output), 1) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
}

TEST(CliBoardTest, ABadConfigurationStopsItNamingTheFileAndKey) {
    test_support::TempFolder folder;
    std::filesystem::create_directories(folder.Path() + "/config");
    std::ofstream(folder.Path() + "/config/settings.json") << R"({"TotalPile": 10})";
    // The deal path is worked out in this process and still names the shipped file; only the child
    // process sees the temporary content folder.
    CliRun run = RunCli("board " + ShippedDeal("Data/Type1/Map_1_0.json"),
                        "SPIDER_CONTENT_DIR='" + folder.Path() + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "spider-cli: config/settings.json: key \"TotalCardInPile\" is missing\n");
}
