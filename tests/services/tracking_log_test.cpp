#include "services/tracking_log.h"

#include <gtest/gtest.h>

#include "services/tracking_helper.h"

namespace Morvik::Spider::Services {
namespace {

TEST(TrackingLog, ParametersArePairedAndALastUnpairedOneIsIgnored) {
    auto sink = std::make_shared<RecordingAnalyticsSink>();
    TrackingLog::Instance().SetSink(sink);
    TrackingLog::Instance().SendEvent("ui_action_win", {"action_win", "continue", "dangling"});
    TrackingLog::Instance().SetSink(nullptr);
    ASSERT_EQ(sink->events.size(), 1u);
    EXPECT_EQ(sink->events[0].name, "ui_action_win");
    EXPECT_EQ(sink->events[0].parameters, (AnalyticsParameters{{"action_win", "continue"}}));
}

TEST(TrackingLog, RunInformationIsAppendedLast) {
    auto sink = std::make_shared<RecordingAnalyticsSink>();
    TrackingLog::Instance().SetSink(sink);
    TrackingLog::Instance().SendEventWithInfo("gameplay_start", {"time", "0"});
    TrackingLog::Instance().SetSink(nullptr);
    ASSERT_EQ(sink->events.size(), 1u);
    const auto& parameters = sink->events[0].parameters;
    ASSERT_EQ(parameters.size(), 3u);
    EXPECT_EQ(parameters[1].first, "session_time");
    EXPECT_EQ(parameters[2].first, "session_start_time");
}

struct HourCase {
    int hour, minute;
    const char* expected;
};

TEST(TrackingHelper, TheStartHourIsRoundedToTheNearestHour) {
    for (HourCase c : {HourCase{13, 29, "13"}, HourCase{13, 30, "14"}, HourCase{23, 45, "00"},
                       HourCase{0, 0, "00"}, HourCase{9, 59, "10"}}) {
        EXPECT_EQ(TrackingHelper::RoundedHour(c.hour, c.minute), c.expected)
            << c.hour << ":" << c.minute;
    }
}

}  // namespace
}  // namespace Morvik::Spider::Services
