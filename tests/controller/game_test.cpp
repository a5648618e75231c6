// Whole games through the real controller and the headless views: the known winning deal, the
// command-line player, and the board-file errors of the command-line tools.
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "controller/play_session.h"
#include "controller_fixture.h"
#include "known_win.h"
#include "model/level_data.h"
#include "test_support/temp_folder.h"

namespace controller_test {
namespace {

// Uses no fixture, as parsing the text needs neither a controller nor settings. If it fails, the
// parser's own reason is printed, which separates a bad deal from a bad script in the tests below.
TEST(KnownWinTest, TheDealIsAValidOneSuitDeal) {
    std::string problem;
    EXPECT_TRUE(Data::ParseLevelData(KnownWinDealText(), &problem)) << problem;
}

TEST_F(ControllerTest, TheKnownDealIsWonByItsScriptThroughThePlayer) {
    std::ostringstream out;
    MVC::PlaySession session(out);
    std::string error;
    ASSERT_TRUE(session.StartDeal(KnownWinDealText(), error)) << error;
    // The cinematic count is read from the session's view, not from the fixture's `view`.
    auto& sessionView = session.View();
    int lines = 0;
    PlayKnownWin([&](const std::string& line) {
        // A failed ASSERT inside the lambda leaves just that call, so `PlayKnownWin` goes on with
        // the next line. The first failure reported is the one to look at.
        ASSERT_TRUE(session.Execute(line));
        ++lines;
        ASSERT_EQ(out.str().find("refused"), std::string::npos) << line << "\n" << out.str();
    });
    EXPECT_TRUE(Model().IsWinGame());
    for (const Data::Foundation& foundation : Model().DeckData.ListFoundation)
        EXPECT_EQ(foundation.ListCard.size(), 13u);
    EXPECT_EQ(sessionView.cinematicCount, 1);
    EXPECT_EQ(Model().TotalDealWin(), 1);
    // Every script line has to count as exactly one move, neither skipped nor counted twice.
    EXPECT_EQ(Model().MyResult.Moves, lines);
    EXPECT_NE(out.str().rfind("| won"), std::string::npos);
    // Counting the events, instead of looking for one, also catches a win that is reported twice.
    int wins = 0;
    for (const auto& event : analytics->events)
        wins += event.name == "gamplay_win" ? 1 : 0;
    EXPECT_EQ(wins, 1);
    const std::string beforeUndo = BoardJson();
    session.Execute("u");
    EXPECT_EQ(BoardJson(), beforeUndo) << "a won game cannot be undone";
}

#ifdef SPIDER_CLI_PATH
// Runs spider-cli with the arguments; answers its exit status and standard output.
std::pair<int, std::string> RunCli(const std::string& arguments, const std::string& folder) {
    const std::string outPath = folder + "/out.txt";
    // Standard error is sent into the same file, so the callers can check error messages and
    // normal output in one string. The file is overwritten by each run in the same folder.
    const std::string command =
        std::string(SPIDER_CLI_PATH) + " " + arguments + " > " + outPath + " 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(outPath);
    std::stringstream text;
    text << in.rdbuf();
    // Anything but a normal exit becomes -1, so it cannot be taken for the success status 0.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

void WriteFile(const std::string& path, const std::string& text) {
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the command-line tool opens it. Binary mode keeps the newlines as written.
    std::ofstream(path, std::ios::binary) << text;
}

TEST_F(ControllerTest, TheCommandLinePlayerWinsTheKnownDealFromAMovesFile) {
    test_support::TempFolder folder;
    const std::string deal = folder.Path() + "/deal.json", moves = folder.Path() + "/moves.txt";
    WriteFile(deal, KnownWinDealText());
    // The script names cards by ID; record it by playing it here first.
    std::string script;
    {
        std::ostringstream sink;
        MVC::PlaySession session(sink);
        std::string error;
        ASSERT_TRUE(session.StartDeal(KnownWinDealText(), error));
        // Each line is stored before it is executed, so the file repeats the very commands that
        // won here. The tool runs as its own process and gets nothing from this one but the files.
        PlayKnownWin([&](const std::string& line) {
            script += line + "\n";
            session.Execute(line);
        });
    }
    WriteFile(moves, script + "b\n");
    const auto [status, output] = RunCli("play " + deal + " " + moves, folder.Path());
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("| won"), std::string::npos);
    EXPECT_NE(output.find("stock 0 foundations 8"), std::string::npos);
    // Starting at size - 2 steps over the final newline. For "a\nb\n", of size 4, the search from
    // index 2 finds the newline at 1 and leaves "b\n".
    const std::string lastLine = output.substr(output.rfind('\n', output.size() - 2) + 1);
    EXPECT_NE(lastLine.find("\"ListFoundation\""), std::string::npos)
        << "the board JSON comes last";
}

// One broken board: `text` is written to the board file and `fragment` must appear in the message,
// which ties the failure to its intended cause.
struct BadBoardCase {
    const char* name;
    std::string text;
    std::string fragment;
};

class BadBoardTest : public ControllerTest, public ::testing::WithParamInterface<BadBoardCase> {};

TEST_P(BadBoardTest, AToolGivenABrokenBoardSaysWhyInOneLineAndFails) {
    test_support::TempFolder folder;
    const std::string board = folder.Path() + "/board.json";
    WriteFile(board, GetParam().text);
    // Both tools are run on the same file, so they have to refuse it in the same way. The 3 is a
    // card ID, which does not matter as the board is refused.
    for (const std::string& command : {"hint " + board, "tap " + board + " 3"}) {
        const auto [status, output] = RunCli(command, folder.Path());
        EXPECT_NE(status, 0) << command;
        // Exactly one newline rules out both a silent failure and a message spread over several
        // lines.
        EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
        EXPECT_NE(output.find(GetParam().fragment), std::string::npos) << output;
    }
}

// Besides being called from a test body, this runs while the parameter list below is built, before
// any fixture's SetUp, so it cannot rely on what SetUp installs. It deals the known deal and
// serialises the board.
std::string GoodBoardWith(const std::function<void(Data::Json&)>& damage) {
    MVC::PlaySession session(std::cout);
    std::string error;
    EXPECT_TRUE(session.StartDeal(KnownWinDealText(), error));
    Data::Json json = Data::Json(MVC::GameModel::Instance().DeckData);
    // The damage is done to the JSON copy, so the live model keeps its sound board.
    damage(json);
    return json.dump();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadBoardTest,
    ::testing::Values(BadBoardCase{"NotJson", "{\"ListPile\": [", "not a JSON object"},
                      BadBoardCase{"MissingKey", "{\"ListPile\": [], \"ListFoundation\": []}",
                                   "CardStock"},
                      BadBoardCase{"RepeatedCard", GoodBoardWith([](Data::Json& j) {
                                       j["ListPile"][0]["ListCardInPile"][0]["ID"] = 7;
                                   }),
                                   "twice"},
                      BadBoardCase{"FaceValueOutOfRange", GoodBoardWith([](Data::Json& j) {
                                       // Face values are rank * 4 + suit, so the highest is 12 * 4
                                       // + 3 = 51 and 60 names no card.
                                       j["ListPile"][1]["ListCardInPile"][0]["NumberID"] = 60;
                                   }),
                                   "face value"},
                      BadBoardCase{"MissingCard", GoodBoardWith([](Data::Json& j) {
                                       // Every remaining card is well formed here, so the fault
                                       // shows only when the board is checked as a whole.
                                       j["CardStock"]["ListCardInStock"].erase(0);
                                   }),
                                   "not a sound board"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControllerTest, ThePlayerRefusesABrokenDealAndReportsUnknownCommands) {
    test_support::TempFolder folder;
    const std::string deal = folder.Path() + "/deal.json", moves = folder.Path() + "/moves.txt";
    WriteFile(deal, "{\"ListCard\": [1, 2, 3]}");
    // The moves file has not been written yet; the refusal of the deal must still be the one line
    // printed.
    const auto [status, output] = RunCli("play " + deal + " " + moves, folder.Path());
    EXPECT_NE(status, 0);
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    WriteFile(deal, KnownWinDealText());
    // The unknown command stands between two well-formed ones. The last names card 999, which a
    // deck of 104 cards does not have, so its refusal shows that play went on after the bad line.
    WriteFile(moves, "d\nfly away\nm 999 3\n");
    const auto [played, lines] = RunCli("play " + deal + " " + moves, folder.Path());
    EXPECT_EQ(played, 2) << "an unknown command is reported once the game is printed";
    EXPECT_NE(lines.find("error: not a command: fly away"), std::string::npos);
    EXPECT_NE(lines.find("| refused"), std::string::npos);
    EXPECT_NE(lines.find("\"ListFoundation\""), std::string::npos);
}

TEST_F(ControllerTest, HintAndTapToolsAnswerForASoundBoard) {
    test_support::TempFolder folder;
    const std::string board = folder.Path() + "/board.json";
    // An empty damage function leaves the board as dealt.
    WriteFile(board, GoodBoardWith([](Data::Json&) {}));
    const auto [status, output] = RunCli("hint " + board, folder.Path());
    EXPECT_EQ(status, 0);
    // Pile 0's exposed Eight (card 50) onto the first Nine in scan order, pile 4.
    EXPECT_EQ(output.substr(0, output.find('\n')), "50 4");
    // Pile 8's Seven: the scan from pile 8 meets pile 9's Eight first.
    const auto [tapStatus, tapOutput] = RunCli("tap " + board + " 48", folder.Path());
    EXPECT_EQ(tapStatus, 0);
    EXPECT_EQ(tapOutput, "9\n");
    const auto [faceDown, faceDownOutput] = RunCli("tap " + board + " 0", folder.Path());
    // Card 0 lies face down, so the tool answers -1, the same value the controller gives for a tap
    // with no destination.
    EXPECT_EQ(faceDownOutput, "-1\n");
}
#endif

}  // namespace
}  // namespace controller_test
