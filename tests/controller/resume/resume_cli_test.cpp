// spider-cli play --data-dir: a game played partly in one run goes on in the next.
#include <sys/wait.h>

#include <cstdlib>

#include "resume_fixture.h"

namespace resume_test {
namespace {

#ifdef SPIDER_CLI_PATH

// What one finished run of the command line program left behind. The status is its exit code, or
// -1 when the process did not exit normally, so a crash cannot pass for a plain failure with code
// 1.
struct CliRun {
    int status;
    std::string out;
    std::string err;
};

// A file that cannot be opened gives an empty string, not an error, so callers that need content
// have to check for it.
std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The temporary stream is closed at the end of the statement, so the text is on disk before a
// child process is started to read it.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class ResumeCliTest : public ResumeTest {
  protected:
    // Runs the program through the shell and waits for it. The arguments are pasted in as they
    // are, which lets a test add its own input redirection. Both output files are overwritten by
    // the next run, so their text is copied into the result.
    CliRun Run(const std::string& arguments) const {
        const std::string out = work_.Path() + "/out.txt", err = work_.Path() + "/err.txt";
        const std::string command =
            std::string(SPIDER_CLI_PATH) + " " + arguments + " > " + out + " 2> " + err;
        const int status = std::system(command.c_str());
        // std::system answers a wait status, not the exit code, so it has to be taken apart with
        // the wait macros.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(out), ReadText(err)};
    }
    // Script lines from `from` up to but not including `to`, cut off at the script's end. Each
    // line ends in a newline, so pieces can be joined with other commands.
    std::string Lines(std::size_t from, std::size_t to) const {
        std::string text;
        for (std::size_t i = from; i < to && i < script_.size(); ++i)
            text += script_[i] + "\n";
        return text;
    }
    // A final newline adds no empty entry, so back() is the last line printed.
    static std::vector<std::string> SplitLines(const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // The same commands in one run without a data folder: what the two runs must add up to.
    std::string PlayedInOneRun(const std::string& moves) {
        // The session plays on the shared game model of this test process, which is where
        // BoardJson reads the final board from.
        std::ostringstream out;
        MVC::PlaySession session(out);
        std::string error;
        EXPECT_TRUE(session.StartDeal(KnownWinDealText(), error));
        std::istringstream in(moves);
        for (std::string line; std::getline(in, line);)
            session.Execute(line);
        return BoardJson();
    }

    // The base set-up records script_ first. The data folder is only named here, not created, so a
    // test can tell whether a run made it.
    void SetUp() override {
        ResumeTest::SetUp();
        deal_ = work_.Path() + "/deal.json";
        WriteText(deal_, KnownWinDealText());
        data_ = work_.Path() + "/data";
    }

    test_support::TempFolder work_;
    std::string deal_, data_;
};

TEST_F(ResumeCliTest, AGameEndedAndRunAgainGoesOnWhereItWasAndUndoesToTheDeal) {
    const std::size_t split = 14;
    ASSERT_GT(script_.size(), split + 10);
    const std::string first = Lines(0, split) + "h\nd\n";
    const std::string second = "u\n" + Lines(split, split + 10);
    WriteText(work_.Path() + "/first.txt", first);
    WriteText(work_.Path() + "/second.txt", second);

    const CliRun one = Run("play " + deal_ + " " + work_.Path() + "/first.txt --data-dir " + data_);
    ASSERT_EQ(one.status, 0) << one.out << one.err;
    const std::vector<std::string> oneLines = SplitLines(one.out);
    ASSERT_GE(oneLines.size(), 2u);
    // The program's output ends with a status line followed by the board as JSON, so the status is
    // the last line but one.
    const std::string lastStatus = oneLines[oneLines.size() - 2];

    // The second run names a deal file that does not exist: the stored game is used instead.
    const CliRun two = Run("play " + work_.Path() + "/gone.json " + work_.Path() +
                           "/second.txt --data-dir " + data_);
    ASSERT_EQ(two.status, 0) << two.out << two.err;
    const std::vector<std::string> twoLines = SplitLines(two.out);
    ASSERT_FALSE(twoLines.empty());
    EXPECT_EQ(twoLines.front(), lastStatus + " | resumed the stored game from " + data_ + "; " +
                                    work_.Path() + "/gone.json is not used");
    EXPECT_EQ(twoLines.back(), PlayedInOneRun(first + second))
        << "two runs end on the board one run gives";

    // A third run undoes every step: the dealt board comes back.
    std::string undos;
    // 80 is well above the 24 script commands still in force (14 and then 10), so the surplus
    // undos also show that an empty history does not make the run fail.
    for (int i = 0; i < 80; ++i)
        undos += "u\n";
    WriteText(work_.Path() + "/undo.txt", undos);
    const CliRun three =
        Run("play " + deal_ + " " + work_.Path() + "/undo.txt --data-dir " + data_);
    ASSERT_EQ(three.status, 0) << three.err;
    std::ostringstream sink;
    MVC::PlaySession fresh(sink);
    std::string error;
    ASSERT_TRUE(fresh.StartDeal(KnownWinDealText(), error));
    EXPECT_EQ(WithoutLastPile(Data::Json::parse(SplitLines(three.out).back())),
              WithoutLastPile(Data::Json(Model().DeckData)));
}

TEST_F(ResumeCliTest, WithoutADataFolderNothingIsStored) {
    WriteText(work_.Path() + "/moves.txt", Lines(0, 4));
    const CliRun run = Run("play " + deal_ + " " + work_.Path() + "/moves.txt");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(std::filesystem::exists(data_));
    EXPECT_FALSE(std::filesystem::exists(folder_.Path() + Utils::FilePaths::kProfileName));
}

TEST_F(ResumeCliTest, ADamagedProfileIsReportedAndTheDealFileIsPlayed) {
    ASSERT_TRUE(std::filesystem::create_directories(data_));
    // The text is written straight into the profile's place, so the run meets it at its first
    // load.
    WriteText(data_ + Utils::FilePaths::kProfileName, "not a record");
    WriteText(work_.Path() + "/moves.txt", Lines(0, 3));
    const CliRun run = Run("play " + deal_ + " " + work_.Path() + "/moves.txt --data-dir " + data_);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(run.err.empty()) << "the damaged file is reported";
    EXPECT_EQ(run.out.find("resumed"), std::string::npos);
    EXPECT_EQ(SplitLines(run.out).back(), PlayedInOneRun(Lines(0, 3)));
    // The damaged file is kept aside for inspection and a sound profile replaces it.
    int aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(data_))
        aside += entry.path().filename().string().find("damaged") != std::string::npos ? 1 : 0;
    EXPECT_EQ(aside, 1);
    // Resuming here proves that the run before stored a readable profile in place of the damaged
    // one.
    const CliRun again =
        Run("play " + deal_ + " " + work_.Path() + "/moves.txt --data-dir " + data_);
    EXPECT_NE(again.out.find("resumed"), std::string::npos) << again.out << again.err;
}

TEST_F(ResumeCliTest, AFolderThatCannotBeUsedFailsInOneLine) {
    WriteText(work_.Path() + "/file", "x");
    // A regular file stands where a parent folder is needed, so the path cannot be created. Input
    // comes from /dev/null so that a read would end at once instead of blocking the test.
    const CliRun run =
        Run("play " + deal_ + " --data-dir " + work_.Path() + "/file/sub < /dev/null");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("data folder"), std::string::npos) << run.err;
}

#endif

}  // namespace
}  // namespace resume_test
