/*
 * Exercises the engine's base services: events whose handlers change while being raised, a log
 * file that works apart from the console, content lookup below a root folder, and the choice of
 * the data folder. The log settings, content root and environment variables belong to the whole
 * process, so the tests that change them set them again before ending. Files are written only into
 * temporary folders.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/data_folder.h"
#include "engine/event.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "test_support/temp_folder.h"

namespace engine {
namespace {

TEST(Event, AHandlerMayUnsubscribeItselfAndAnotherWhileRaised) {
    Event<int> event;
    std::vector<std::string> calls;
    // The handlers capture the tokens by reference, so they see the values assigned later by
    // Subscribe, not these zeros.
    EventToken second = 0;
    EventToken first = 0;
    first = event.Subscribe([&](int) {
        calls.push_back("first");
        event.Unsubscribe(first);
        event.Unsubscribe(second);
    });
    second = event.Subscribe([&](int) { calls.push_back("second"); });
    event.Subscribe([&](int value) { calls.push_back("third " + std::to_string(value)); });
    // The first handler removes itself and the second before the second's turn comes, so the
    // second never runs. The third must not be skipped because the list changed.
    event.Raise(4);
    event.Raise(5);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third 4", "third 5"}));
}

TEST(Event, HandlersAddedDuringARaiseWaitForTheNextOne) {
    Event<> event;
    int late = 0;
    event.Subscribe([&] { event.Subscribe([&] { ++late; }); });
    event.Raise();
    EXPECT_EQ(late, 0);
    // This raise runs the handler added by the first one and adds another, which again has to
    // wait; late is therefore 1 and not 2.
    event.Raise();
    EXPECT_EQ(late, 1);
}

TEST(Log, WarningsReachTheLogFileWhileTheConsoleIsOff) {
    test_support::TempFolder folder;
    std::string file = folder.Path() + "/log.txt";
    Log::SetLogFile(file);
    Log::SetEnabled(false);
    Log::Info("not kept");
    Log::Warning("kept warning");
    Log::Error("kept error");
    Log::SetEnabled(true);
    Log::SetLogFile("");
    std::ifstream stream(file);
    std::string text((std::istreambuf_iterator<char>(stream)), {});
    EXPECT_EQ(text.find("not kept"), std::string::npos);
    EXPECT_NE(text.find("kept warning"), std::string::npos);
    EXPECT_NE(text.find("kept error"), std::string::npos);
}

struct PathCase {
    const char* path;
    bool safe;
};

// Relative paths below the root pass. A climb hidden in the middle is refused like a leading one:
// Data/../../secret enters one folder but leaves two.
class ResourcePathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(ResourcePathTest, OnlyRelativePathsInsideTheContentFolderAreAllowed) {
    EXPECT_EQ(Resources::IsSafePath(GetParam().path), GetParam().safe) << GetParam().path;
}

INSTANTIATE_TEST_SUITE_P(Paths, ResourcePathTest,
                         ::testing::Values(PathCase{"Data/Type1/Map_1_3", true},
                                           PathCase{"config/settings", true},
                                           PathCase{"", false}, PathCase{"/etc/passwd", false},
                                           PathCase{"../secret", false},
                                           PathCase{"Data/../../secret", false},
                                           PathCase{"Data\\Type1", false}));

TEST(Resources, TextIsFoundByPathWithoutExtension) {
    test_support::TempFolder folder;
    std::filesystem::create_directories(folder.Path() + "/Data/Type1");
    std::ofstream(folder.Path() + "/Data/Type1/Map_1_3.json") << R"({"ListCard":[]})";
    std::string previous = Resources::ContentRoot();
    Resources::SetContentRoot(folder.Path());
    EXPECT_EQ(Resources::LoadText("Data/Type1/Map_1_3"), R"({"ListCard":[]})");
    EXPECT_FALSE(Resources::LoadText("Data/Type1/Map_1_4").has_value());
    Resources::SetContentRoot(previous);
}

TEST(DataFolder, ExplicitPathWinsThenEnvironmentThenXdg) {
    // The trailing slash is dropped from an explicit path.
    EXPECT_EQ(DataFolder::Resolve(std::string("/tmp/x/")), "/tmp/x");
    setenv("SPIDER_DATA_DIR", "/tmp/from-env", 1);
    EXPECT_EQ(DataFolder::Resolve(std::nullopt), "/tmp/from-env");
    unsetenv("SPIDER_DATA_DIR");
    setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
    // The shared XDG folder gets a subfolder of its own, while the other two sources are used as
    // given.
    EXPECT_EQ(DataFolder::Resolve(std::nullopt), "/tmp/xdg/spider");
    unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace engine
