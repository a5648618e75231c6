#pragma once
// TrackingLog: the one analytics sender. Game code sends named events with a flat list of text
// parameters (name, value, name, value, ...); the sender pairs them up and hands them to its
// sink.
//
// Readiness. At start-up the frame loop calls Start(now); the platform's readiness answer
// arrives later through OnReadinessAnswer (StartWithLocalTransport answers it itself on the
// next frame). One second after the answer the sender is initialised (doneInit); events sent
// before that are held and delivered, in the order they were sent, one frame later. When the
// answer is "not available", held and later events are dropped after one error line.
// Before Start is called (tools, tests that run no frame loop) events go straight to the sink.
//
//   SendEvent / SendEventWithInfo      send (with the run parameters appended)
//   Start / OnReadinessAnswer / Update the readiness sequence, driven by the frame loop
//   StartWithLocalTransport            the game's set-up: durable queue, optional uploader
//   SetSink                            where events go (tests install a RecordingAnalyticsSink)
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/analytics_sink.h"

namespace Morvik::Spider::Services {

class AnalyticsUploader;

enum class ReadinessStatus { Available, Unavailable };

class TrackingLog {
  public:
    static TrackingLog& Instance();
    ~TrackingLog();

    // Sends the event; the parameter array is read in pairs, a last unpaired element ignored.
    void SendEvent(const std::string& evt, const std::vector<std::string>& param);
    // Appends "session_time" and "session_start_time" to the parameters (after dropping an
    // unpaired last element), then sends.
    void SendEventWithInfo(const std::string& evt, const std::vector<std::string>& param);

    // Replaces the sink (an empty pointer leaves none).
    void SetSink(std::shared_ptr<IAnalyticsSink> sink);

    // Begins the readiness check; from now on events wait for doneInit.
    void Start(double now);
    // The platform's answer. `reason` explains an Unavailable status.
    void OnReadinessAnswer(ReadinessStatus status, const std::string& reason, double now);
    // Runs the timed steps: doneInit one second after the answer, held events one frame later.
    void Update(double now);

    // The game's transport: events go to the durable queue in the data folder, and an
    // uploader sends them on when an upload address is set. Answers the readiness check on
    // the next Update: available when the queue folder can be used.
    void StartWithLocalTransport(double now);
    // Stops the uploader (at quit). Queued events stay on disk for the next run.
    void Shutdown();
    // Back to the state at creation, with no sink (tests).
    void Reset();

    [[nodiscard]] bool onlineServicesReady() const { return onlineServicesReady_; }
    [[nodiscard]] bool doneInit() const { return doneInit_; }
    [[nodiscard]] std::size_t HeldEventCount() const { return held_.size(); }

    [[nodiscard]] static AnalyticsParameters PairUp(const std::vector<std::string>& param);

    // Seconds between the readiness answer and doneInit.
    static constexpr double kInitDelaySeconds = 1.0;
    // Events held back before initialisation beyond this many are dropped (with a log line).
    static constexpr std::size_t kMaxHeldEvents = 1000;

  private:
    struct HeldEvent {
        std::string name;
        AnalyticsParameters parameters;
    };

    TrackingLog();
    void Deliver(const std::string& name, const AnalyticsParameters& parameters);

    std::shared_ptr<IAnalyticsSink> sink_;
    std::unique_ptr<AnalyticsUploader> uploader_;
    bool started_ = false;
    bool onlineServicesReady_ = false;
    bool doneInit_ = false;
    std::optional<double> doneInitAt_;
    // The frame on which doneInit was set: held events go out on a later frame.
    bool doneInitThisFrame_ = false;
    std::optional<std::pair<ReadinessStatus, std::string>> pendingAnswer_;
    std::deque<HeldEvent> held_;
    bool warnedHeldFull_ = false;
};

}  // namespace Morvik::Spider::Services
