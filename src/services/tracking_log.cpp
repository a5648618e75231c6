/*
 * Sends analytics events, given as a flat list of names and values, to the sink. Before Start they
 * go straight there; afterwards they are held until a readiness answer has come and its delay has
 * passed. Update applies a parked answer, empties the held list and moves the state on. If the
 * services are unavailable, held and later events are discarded. StartWithLocalTransport sets up
 * the queue, sink and uploader and parks the answer itself.
 */
#include "services/tracking_log.h"

#include "engine/log.h"
#include "services/analytics_event_queue.h"
#include "services/analytics_uploader.h"
#include "services/durable_analytics_sink.h"
#include "services/installation_id.h"
#include "services/tracking_events.h"
#include "services/tracking_helper.h"

namespace Morvik::Spider::Services {

TrackingLog& TrackingLog::Instance() {
    static TrackingLog instance;
    return instance;
}

TrackingLog::TrackingLog() = default;
TrackingLog::~TrackingLog() {
    Shutdown();
}

AnalyticsParameters TrackingLog::PairUp(const std::vector<std::string>& param) {
    AnalyticsParameters pairs;
    for (std::size_t i = 1; i < param.size(); i += 2)
        pairs.emplace_back(param[i - 1], param[i]);
    return pairs;
}

void TrackingLog::Deliver(const std::string& name, const AnalyticsParameters& parameters) {
    if (sink_)
        sink_->LogEvent(name, parameters);
}

void TrackingLog::SendEvent(const std::string& evt, const std::vector<std::string>& param) {
    AnalyticsParameters parameters = PairUp(param);
    if (!started_) {
        Deliver(evt, parameters);
        return;
    }
    // Held events keep their place: a later event waits behind them so the order of sending
    // is the order of delivery.
    if (!doneInit_ || doneInitThisFrame_ || !held_.empty()) {
        // Bounded so that a readiness answer that never comes cannot grow memory without end.
        if (held_.size() >= kMaxHeldEvents) {
            if (!warnedHeldFull_)
                engine::Log::Warning(
                    "TrackingLog: too many events wait for the analytics "
                    "services; further ones are dropped");
            // The warning appears once until Reset. The events already held stay, and the new one
            // is lost.
            warnedHeldFull_ = true;
            return;
        }
        held_.push_back({evt, std::move(parameters)});
        return;
    }
    if (onlineServicesReady_)
        Deliver(evt, parameters);
}

void TrackingLog::SendEventWithInfo(const std::string& evt, const std::vector<std::string>& param) {
    std::vector<std::string> withInfo = param;
    // An unpaired last element would shift the run parameters out of their pairs (its name
    // would take "session_time" as its value); it is dropped here as SendEvent would drop it.
    if (withInfo.size() % 2 != 0)
        withInfo.pop_back();
    // The time is read at the moment of sending, so an event that is held still carries the time
    // it happened. After 42 seconds of a run begun at 9:10, the list gains "session_time", "42",
    // "session_start_time", "09".
    const TrackingHelper& helper = TrackingHelper::Instance();
    withInfo.insert(withInfo.end(),
                    {TrackingEvents::kSessionTime, std::to_string(helper.session_time()),
                     TrackingEvents::kSessionStartTime, helper.game_time()});
    SendEvent(evt, withInfo);
}

void TrackingLog::SetSink(std::shared_ptr<IAnalyticsSink> sink) {
    sink_ = std::move(sink);
}

void TrackingLog::Start(double /*now*/) {
    if (started_)
        return;
    started_ = true;
}

void TrackingLog::OnReadinessAnswer(ReadinessStatus status, const std::string& reason, double now) {
    // A set doneInitAt_ marks that an answer was taken, so the first one after Start counts and
    // later ones are ignored.
    if (!started_ || doneInitAt_)
        return;
    if (status == ReadinessStatus::Available) {
        std::string id = InstallationId::Get();
        if (sink_)
            sink_->SetUserId(id);
        onlineServicesReady_ = true;
    } else {
        engine::Log::Error("TrackingLog: the analytics services could not be made ready: " +
                           reason);
        onlineServicesReady_ = false;
    }
    // Either answer starts the delay. After a failure this is what ends the holding, so that the
    // held events are dropped and not kept for good.
    doneInitAt_ = now + kInitDelaySeconds;
}

void TrackingLog::Update(double now) {
    if (!started_)
        return;
    if (pendingAnswer_) {
        auto [status, reason] = *pendingAnswer_;
        pendingAnswer_.reset();
        OnReadinessAnswer(status, reason, now);
    }
    // doneInit was set on an earlier frame (the transition comes below), so this is the
    // "one more frame" the held events wait for.
    if (doneInit_ && !held_.empty()) {
        // The held events are moved aside first, so an event sent from within a delivery cannot
        // change the deque this loop walks.
        std::deque<HeldEvent> held;
        held.swap(held_);
        for (const HeldEvent& event : held) {
            if (onlineServicesReady_)
                Deliver(event.name, event.parameters);
        }
    }
    // Cleared after the flush and before the transition: on the frame that sets doneInit_ the flag
    // stays true, so events sent then are still held and go out with the next Update.
    doneInitThisFrame_ = false;
    if (!doneInit_ && doneInitAt_ && now >= *doneInitAt_) {
        doneInit_ = true;
        doneInitThisFrame_ = true;
    }
}

void TrackingLog::StartWithLocalTransport(double now) {
    auto queue = std::make_shared<AnalyticsEventQueue>(AnalyticsEventQueue::DefaultFolder());
    bool usable = queue->IsUsable();
    SetSink(std::make_shared<DurableAnalyticsSink>(queue));
    AnalyticsUploaderOptions options = AnalyticsUploaderOptions::FromSettings();
    // The uploader needs an endpoint, but the answer parked below depends on the folder alone, so
    // without an endpoint events still reach the sink.
    if (usable && !options.endpoint.empty()) {
        uploader_ = std::make_unique<AnalyticsUploader>(queue, options);
        uploader_->Start();
    }
    Start(now);
    pendingAnswer_ = usable ? std::make_pair(ReadinessStatus::Available, std::string())
                            : std::make_pair(ReadinessStatus::Unavailable,
                                             "the event queue folder cannot be written");
}

void TrackingLog::Shutdown() {
    if (uploader_)
        uploader_->Stop();
    // The pointer is empty afterwards, so the destructor can run this again after Reset.
    uploader_.reset();
}

void TrackingLog::Reset() {
    Shutdown();
    sink_.reset();
    started_ = false;
    onlineServicesReady_ = false;
    doneInit_ = false;
    doneInitAt_.reset();
    doneInitThisFrame_ = false;
    pendingAnswer_.reset();
    held_.clear();
    warnedHeldFull_ = false;
}

}  // namespace Morvik::Spider::Services
