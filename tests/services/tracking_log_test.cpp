/*
 * Drives the tracking log with a recording sink and checks what reaches it and when: how
 * parameters are paired, what is added after an event's own parameters, how long events are held,
 * and what becomes of them when the services are unavailable. The log and the helper are
 * singletons, so the fixture resets the log and installs new settings and a new sink before each
 * of its tests. Times go in as plain seconds through Start, OnReadinessAnswer and Update, so no
 * test waits. The two tests outside the fixture pin event names and the rounding of the start
 * hour.
 */
#include "services/tracking_log.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/settings_store.h"
#include "services/installation_id.h"
#include "services/tracking_events.h"
#include "services/tracking_helper.h"

namespace Morvik::Spider::Services {
namespace {

class TrackingLogTest : public testing::Test {
  protected:
    void SetUp() override {
        // A new in-memory store for each test, so an installation id kept by one test is not found
        // by the next.
        engine::InstallSettings(std::make_unique<engine::MemorySettingsStore>());
        // The log outlives the fixture, so what an earlier test left in it is cleared before this
        // test's sink is attached.
        log.Reset();
        log.SetSink(sink);
    }
    void TearDown() override {
        log.Reset();
        // Replaces a clock set by a test: the lambda in the run information test refers to a local
        // variable that is gone once the test body returns.
        TrackingHelper::Instance().UseClock({});
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& event : sink->events)
            names.push_back(event.name);
        return names;
    }

    TrackingLog& log = TrackingLog::Instance();
    // Shared with the log, so the test reads the same object the log delivers into.
    std::shared_ptr<RecordingAnalyticsSink> sink = std::make_shared<RecordingAnalyticsSink>();
};

TEST_F(TrackingLogTest, ParametersArePairedAndALastUnpairedOneIsIgnored) {
    log.SendEvent("ui_action_win", {"action_win", "continue", "dangling"});
    ASSERT_EQ(sink->events.size(), 1u);
    EXPECT_EQ(sink->events[0].name, "ui_action_win");
    EXPECT_EQ(sink->events[0].parameters, (AnalyticsParameters{{"action_win", "continue"}}));
}

TEST_F(TrackingLogTest, RunInformationFollowsTheEventsOwnParameters) {
    double now = 100;
    TrackingHelper::Instance().UseClock([&] { return now; });
    // 12.9 seconds after the clock was installed at 100; the expected "12" shows that the fraction
    // is cut off, not rounded.
    now = 112.9;
    log.SendEventWithInfo(TrackingEvents::kGameplayStart,
                          {"time", "0", "theme", "2", "suit", "1", "mode", "0", "unrestricted_deal",
                           "0", "winrate", "45"});
    ASSERT_EQ(sink->events.size(), 1u);
    const AnalyticsParameters& parameters = sink->events[0].parameters;
    // Six pairs of the event's own at 0 to 5, then the two of the run at 6 and 7.
    ASSERT_EQ(parameters.size(), 8u);
    EXPECT_EQ(parameters[5], (std::pair<std::string, std::string>{"winrate", "45"}));
    EXPECT_EQ(parameters[6], (std::pair<std::string, std::string>{"session_time", "12"}));
    EXPECT_EQ(parameters[7].first, "session_start_time");
    EXPECT_EQ(parameters[7].second, TrackingHelper::Instance().game_time());
}

TEST_F(TrackingLogTest, AnUnpairedElementDoesNotShiftTheRunParameters) {
    // If "dangling" were kept, it would pair with "session_time", and the names and values after
    // it would change places.
    log.SendEventWithInfo("gameplay_give_up", {"theme", "1", "dangling"});
    ASSERT_EQ(sink->events.size(), 1u);
    const AnalyticsParameters& parameters = sink->events[0].parameters;
    ASSERT_EQ(parameters.size(), 3u);
    EXPECT_EQ(parameters[0], (std::pair<std::string, std::string>{"theme", "1"}));
    EXPECT_EQ(parameters[1].first, "session_time");
    EXPECT_EQ(parameters[2].first, "session_start_time");
}

TEST_F(TrackingLogTest, EventsHeldForAnAnswerThatNeverComesAreBounded) {
    engine::LogCapture capture;
    log.Start(0);
    // No answer arrives after Start, so the events stay held; the ten beyond the limit leave the
    // count unchanged.
    for (std::size_t i = 0; i < TrackingLog::kMaxHeldEvents + 10; ++i)
        log.SendEvent("e", {});
    EXPECT_EQ(log.HeldEventCount(), TrackingLog::kMaxHeldEvents);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "further ones are dropped"));
}

TEST_F(TrackingLogTest, AnEventOfTheFirstFrameArrivesOneFrameAfterInitialisation) {
    log.Start(0);
    log.SendEvent(TrackingEvents::kLoyalUser, {});
    log.Update(0.0);
    // The one-second delay runs from this answer at 0.5, not from Start. At 1.49 only 0.99 seconds
    // have passed; at 1.50 doneInit turns true but nothing is delivered; the Update at 1.52 hands
    // over the held event.
    log.OnReadinessAnswer(ReadinessStatus::Available, "", 0.5);
    log.Update(1.49);
    EXPECT_FALSE(log.doneInit());
    log.Update(1.50);  // one second after the answer
    EXPECT_TRUE(log.doneInit());
    EXPECT_TRUE(sink->events.empty());
    log.Update(1.52);  // and one frame more
    EXPECT_EQ(Names(), (std::vector<std::string>{"loyal_user"}));
    EXPECT_TRUE(log.onlineServicesReady());
}

TEST_F(TrackingLogTest, HeldEventsKeepTheOrderTheyWereSentIn) {
    log.Start(0);
    log.SendEvent("a", {});
    log.SendEventWithInfo("b", {});
    log.OnReadinessAnswer(ReadinessStatus::Available, "", 0);
    // The answer alone does not open the log, so this event is held as well.
    log.SendEvent("c", {});
    log.Update(1.0);
    // Delivered directly, it would overtake a, b and c, which wait for the next Update.
    log.SendEvent("d", {});  // on the frame doneInit turns true: still behind a, b, c
    log.Update(1.02);
    log.SendEvent("e", {});  // from now on at once
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
}

TEST_F(TrackingLogTest, TheUserIdIsTheInstallationIdKeptInTheSettings) {
    log.Start(0);
    log.OnReadinessAnswer(ReadinessStatus::Available, "", 0);
    // The id is with the sink as soon as the answer is in; no Update is needed.
    ASSERT_EQ(sink->userId.size(), 32u);
    EXPECT_EQ(engine::Settings().GetString(InstallationId::kSettingsKey), sink->userId);
    EXPECT_EQ(InstallationId::Get(), sink->userId);
    // A newly made id differs, so the matches above come from the stored one.
    EXPECT_NE(InstallationId::MakeNew(), sink->userId);
}

TEST_F(TrackingLogTest, ADamagedInstallationIdIsReplaced) {
    engine::Settings().SetString(InstallationId::kSettingsKey, "not-an-id");
    engine::LogCapture capture;
    std::string id = InstallationId::Get();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "damaged"));
}

TEST_F(TrackingLogTest, WhenTheServicesAreUnavailableNothingIsDelivered) {
    engine::LogCapture capture;
    log.Start(0);
    log.SendEvent("early", {});
    log.OnReadinessAnswer(ReadinessStatus::Unavailable, "kit missing", 0);
    // Runs well past the one-second delay, so an empty sink cannot mean that delivery was merely
    // still to come.
    for (double now = 0; now < 3; now += 0.1)
        log.Update(now);
    log.SendEvent("late", {});
    EXPECT_TRUE(sink->events.empty());
    // The early event was discarded and the late one was not queued.
    EXPECT_EQ(log.HeldEventCount(), 0u);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "kit missing"));
    EXPECT_TRUE(sink->userId.empty());
}

// Compared character by character, letter case included, so any change to one of these constants
// fails here.
TEST(TrackingEvents, NamesAreTheOnesTheDashboardsMatch) {
    EXPECT_STREQ(TrackingEvents::kGameplayWin, "gamplay_win");
    EXPECT_STREQ(TrackingEvents::kUiActionPlay, "ui_action_Play");
    EXPECT_STREQ(TrackingEvents::kUiActionTitle, "ui_action_Title");
    EXPECT_STREQ(TrackingEvents::kUiActionOrientation, "ui_action_Orientation");
    EXPECT_STREQ(TrackingEvents::kRating, "Rating");
}

struct HourCase {
    int hour, minute;
    const char* expected;
};

TEST(TrackingHelper, TheStartHourIsRoundedToTheNearestHour) {
    // Half past goes up, so 13:29 gives "13" and 13:30 gives "14". 23:45 rounds up to 24, which
    // wraps to "00", and hours have two digits.
    for (HourCase c : {HourCase{13, 29, "13"}, HourCase{13, 30, "14"}, HourCase{23, 45, "00"},
                       HourCase{0, 0, "00"}, HourCase{9, 59, "10"}}) {
        EXPECT_EQ(TrackingHelper::RoundedHour(c.hour, c.minute), c.expected)
            << c.hour << ":" << c.minute;
    }
}

}  // namespace
}  // namespace Morvik::Spider::Services
