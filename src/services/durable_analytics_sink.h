#pragma once
// DurableAnalyticsSink: writes each event as one JSON line to the analytics queue:
//   {"seq": 12, "time": "2026-12-23T11:43:27Z", "user": "<installation id>",
//    "name": "gamplay_win", "params": {"data_score": "1200", ...}}
// Parameters keep the order they were sent in. "seq" counts up within a run so a reader can
// restore the order of events written in the same second.
#include <memory>
#include <string>

#include "services/analytics_sink.h"

namespace Morvik::Spider::Services {

class AnalyticsEventQueue;

class DurableAnalyticsSink final : public IAnalyticsSink {
  public:
    explicit DurableAnalyticsSink(std::shared_ptr<AnalyticsEventQueue> queue);
    void LogEvent(const std::string& name, const AnalyticsParameters& parameters) override;
    void SetUserId(const std::string& userId) override { userId_ = userId; }

    // The JSON line of one event (without the line end).
    [[nodiscard]] static std::string EventLine(unsigned long long seq, const std::string& time,
                                               const std::string& userId, const std::string& name,
                                               const AnalyticsParameters& parameters);

  private:
    std::shared_ptr<AnalyticsEventQueue> queue_;
    std::string userId_;
    unsigned long long seq_ = 0;
};

}  // namespace Morvik::Spider::Services
