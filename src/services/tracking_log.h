#pragma once
// TrackingLog: the one analytics sender. Game code sends named events with a flat list of text
// parameters (name, value, name, value, ...); the sender pairs them up and hands them to its
// sinks. Tests install a RecordingAnalyticsSink to check what was sent.
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Morvik::Spider::Services {

using AnalyticsParameters = std::vector<std::pair<std::string, std::string>>;

class IAnalyticsSink {
public:
    virtual ~IAnalyticsSink() = default;
    virtual void LogEvent(const std::string& name, const AnalyticsParameters& parameters) = 0;
};

class RecordingAnalyticsSink final : public IAnalyticsSink {
public:
    struct Event {
        std::string name;
        AnalyticsParameters parameters;
    };
    void LogEvent(const std::string& name, const AnalyticsParameters& parameters) override {
        events.push_back({name, parameters});
    }
    std::vector<Event> events;
};

class TrackingLog {
public:
    static TrackingLog& Instance();

    // Sends the event; the parameter array is read in pairs, a last unpaired element ignored.
    void SendEvent(const std::string& evt, const std::vector<std::string>& param);
    // Appends "session_time" and "session_start_time" to the parameters, then sends.
    void SendEventWithInfo(const std::string& evt, const std::vector<std::string>& param);

    // Replaces the sinks (an empty pointer leaves none).
    void SetSink(std::shared_ptr<IAnalyticsSink> sink);

    [[nodiscard]] static AnalyticsParameters PairUp(const std::vector<std::string>& param);

private:
    TrackingLog();
    std::shared_ptr<IAnalyticsSink> sink_;
};

}  // namespace Morvik::Spider::Services
