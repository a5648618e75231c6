#pragma once
// IAnalyticsSink: where TrackingLog delivers events — the durable local queue in the game, a
// recording sink in tests.
#include <string>
#include <utility>
#include <vector>

namespace Morvik::Spider::Services {

using AnalyticsParameters = std::vector<std::pair<std::string, std::string>>;

class IAnalyticsSink {
  public:
    virtual ~IAnalyticsSink() = default;
    virtual void LogEvent(const std::string& name, const AnalyticsParameters& parameters) = 0;
    // The id the following events are reported under (the installation id).
    virtual void SetUserId(const std::string& /*userId*/) {}
};

// Keeps every event it receives, for tests.
class RecordingAnalyticsSink final : public IAnalyticsSink {
  public:
    struct Event {
        std::string name;
        AnalyticsParameters parameters;
    };
    void LogEvent(const std::string& name, const AnalyticsParameters& parameters) override {
        events.push_back({name, parameters});
    }
    void SetUserId(const std::string& id) override { userId = id; }
    std::vector<Event> events;
    std::string userId;
};

}  // namespace Morvik::Spider::Services
