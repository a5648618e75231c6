/*
 * Checks the analytics event queue kept on disk: events are appended as lines to a current file,
 * full files are sealed under rising numbers, and the oldest go once the folder exceeds its total
 * limit. The helpers read the files themselves, so the queue tests compare what is on disk. The
 * last two tests cover the JSON line made for one event and the path from the process-wide
 * tracking log down to the queue folder.
 */
#include "services/analytics_event_queue.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/data_folder.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "services/atomic_file.h"
#include "services/durable_analytics_sink.h"
#include "services/tracking_log.h"
#include "test_support/temp_folder.h"

namespace Morvik::Spider::Services {
namespace {

// A missing file gives no lines instead of a failure, which AllLines needs when there is no
// current file. The line break after the last event does not add an empty entry.
std::vector<std::string> LinesOf(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::istringstream text(AtomicFile::Read(file.string()).value_or(""));
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    return lines;
}

// Every line of the queue, oldest file first, the current file last.
std::vector<std::string> AllLines(const AnalyticsEventQueue& queue) {
    std::vector<std::string> lines;
    for (const auto& file : queue.SealedFiles()) {
        for (auto& line : LinesOf(file))
            lines.push_back(line);
    }
    for (auto& line :
         LinesOf(std::filesystem::path(queue.Folder()) / AnalyticsEventQueue::kCurrentFileName)) {
        lines.push_back(line);
    }
    return lines;
}

// About 30 bytes with its line end, so three fit into a 100-byte file. Twelve of them need four
// files, hence the three or more sealed files expected below.
std::string Line(int n) {
    return R"({"seq":)" + std::to_string(n) + R"(,"pad":"..........."})";
}

TEST(AnalyticsEventQueue, AFullFileIsSealedAndNothingIsLost) {
    test_support::TempFolder folder;
    AnalyticsEventQueue queue(folder.Path(), {/*maxFileBytes=*/100, /*maxTotalBytes=*/100000});
    std::vector<std::string> written;
    for (int n = 1; n <= 12; ++n) {
        written.push_back(Line(n));
        ASSERT_TRUE(queue.Append(written.back()));
    }
    EXPECT_GE(queue.SealedFiles().size(), 3u);
    for (const auto& file : queue.SealedFiles()) {
        EXPECT_LE(std::filesystem::file_size(file), 100u) << file;
    }
    EXPECT_EQ(AllLines(queue), written);
}

TEST(AnalyticsEventQueue, PastTheTotalCapTheOldestEventsGoWithALogLine) {
    test_support::TempFolder folder;
    AnalyticsEventQueue queue(folder.Path(), {/*maxFileBytes=*/100, /*maxTotalBytes=*/250});
    engine::LogCapture log;
    for (int n = 1; n <= 30; ++n)
        ASSERT_TRUE(queue.Append(Line(n)));
    EXPECT_LE(queue.TotalBytes(), 250u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "the oldest events"));
    std::vector<std::string> kept = AllLines(queue);
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.back(), Line(30));  // the newest stay
    // Comparing text matches number order only while the numbers have equally many digits. 250
    // bytes hold about eight lines, so of 30 only two-digit ones remain.
    for (std::size_t i = 1; i < kept.size(); ++i)
        EXPECT_LT(kept[i - 1], kept[i]);  // in order
}

TEST(AnalyticsEventQueue, SealNumbersKeepRisingAcrossRuns) {
    test_support::TempFolder folder;
    {
        AnalyticsEventQueue first(folder.Path());
        ASSERT_TRUE(first.Append(Line(1)));
        first.SealCurrent();
    }
    // A second queue on the same folder stands for the next run. Numbering that began again could
    // clash with the file sealed by the first.
    AnalyticsEventQueue second(folder.Path());
    ASSERT_TRUE(second.Append(Line(2)));
    second.SealCurrent();
    second.SealCurrent();  // nothing new: no empty file
    auto files = second.SealedFiles();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(LinesOf(files[0]), (std::vector<std::string>{Line(1)}));
    EXPECT_EQ(LinesOf(files[1]), (std::vector<std::string>{Line(2)}));
}

TEST(DurableAnalyticsSink, WritesOneJsonLinePerEventWithItsParametersInOrder) {
    std::string line = DurableAnalyticsSink::EventLine(
        3, "2026-12-23T11:00:00Z", "abc", "ui_action_option",
        {{"action_suit", "2"}, {"action_sound", "on"}, {"bad", "\xff"}});
    // Parsed with key order kept; a plain json object would sort its keys and put action_sound
    // before action_suit, hiding the order being checked.
    nlohmann::ordered_json event = nlohmann::ordered_json::parse(line);
    EXPECT_EQ(event["seq"], 3);
    EXPECT_EQ(event["user"], "abc");
    EXPECT_EQ(event["name"], "ui_action_option");
    EXPECT_EQ(event["params"].begin().key(), "action_suit");
    EXPECT_EQ(event["params"]["action_sound"], "on");
    EXPECT_TRUE(event["params"].contains("bad"));  // invalid UTF-8 replaced, event kept
}

TEST(TrackingLogTransport, TheGameSetUpQueuesEventsOnDiskOnceReady) {
    test_support::TempFolder data;
    engine::DataFolder::SetPath(data.Path());
    engine::InstallSettings(std::make_unique<engine::MemorySettingsStore>());
    TrackingLog& log = TrackingLog::Instance();
    log.Reset();
    log.StartWithLocalTransport(0);
    // Sent before the first update, so the event has to wait until the transport is ready.
    log.SendEvent("gameplay_start", {"time", "0"});
    // Simulates a little over a second at 60 frames per second without real waiting.
    for (double now = 0; now <= 1.2; now += 1.0 / 60)
        log.Update(now);
    log.Reset();
    engine::DataFolder::SetPath("");

    // Opened by its explicit path because the data folder setting has already been cleared; the
    // temporary folder itself still exists.
    AnalyticsEventQueue queue(data.Path() + "/analytics");
    std::vector<std::string> lines = AllLines(queue);
    ASSERT_EQ(lines.size(), 1u);
    nlohmann::json event = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(event["name"], "gameplay_start");
    EXPECT_EQ(event["params"]["time"], "0");
    EXPECT_EQ(event["user"].get<std::string>().size(), 32u);
}

}  // namespace
}  // namespace Morvik::Spider::Services
