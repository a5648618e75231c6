/*
 * Checks how command line words become window options: size, orientation, full screen, and the
 * unrecognised words handed on in rest. Valid input runs through a table, and malformed sizes must
 * leave 540x960 in place with a warning that names the bad text.
 */
#include <gtest/gtest.h>

#include "engine/backend/window_options.h"
#include "engine/log.h"

namespace engine::backend {
namespace {

struct OptionsCase {
    std::vector<std::string> arguments;
    int width, height;
    bool fullScreen;
    std::vector<std::string> rest;
};

TEST(WindowOptions, ParsesSizeShapeAndFullScreen) {
    // The orientation applies to whatever size was given, so 720x1280 with --landscape becomes
    // 1280x720. Of two orientation words, the later one wins.
    const OptionsCase cases[] = {
        {{}, 540, 960, false, {}},
        {{"--landscape"}, 960, 540, false, {}},
        {{"--size", "720x1280"}, 720, 1280, false, {}},
        {{"--size", "720x1280", "--landscape"}, 1280, 720, false, {}},
        {{"--landscape", "--portrait"}, 540, 960, false, {}},
        {{"--fullscreen", "--screenshot", "out.png"}, 540, 960, true, {"--screenshot", "out.png"}},
    };
    for (const OptionsCase& c : cases) {
        WindowOptions options = ParseWindowOptions(c.arguments);
        EXPECT_EQ(options.width, c.width) << ::testing::PrintToString(c.arguments);
        EXPECT_EQ(options.height, c.height) << ::testing::PrintToString(c.arguments);
        EXPECT_EQ(options.fullScreen, c.fullScreen);
        EXPECT_EQ(options.rest, c.rest);
    }
}

TEST(WindowOptions, AMalformedSizeIsLoggedAndTheDefaultKept) {
    // The fourth entry has a letter O in place of a zero. The last two are well formed but have
    // sides outside the accepted range.
    for (const char* bad : {"720", "720x", "x1280", "72Ox1280", "-720x1280", "10x10", "99999x2"}) {
        LogCapture log;
        WindowOptions options = ParseWindowOptions(std::vector<std::string>{"--size", bad});
        EXPECT_EQ(options.width, 540) << bad;
        EXPECT_EQ(options.height, 960) << bad;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, bad)) << bad;
    }
    LogCapture log;
    // With no value after it, the warning names the option itself.
    WindowOptions options = ParseWindowOptions(std::vector<std::string>{"--size"});
    EXPECT_EQ(options.width, 540);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "--size"));
}

TEST(WindowOptions, ReadsArgvAfterTheProgramName) {
    const char* argv[] = {"spider", "--size", "600x800", "--demo"};
    // The count includes the program name, which must not turn up in rest.
    WindowOptions options = ParseWindowOptions(4, argv);
    EXPECT_EQ(options.width, 600);
    EXPECT_EQ(options.rest, std::vector<std::string>{"--demo"});
}

}  // namespace
}  // namespace engine::backend
