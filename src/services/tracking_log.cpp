#include "services/tracking_log.h"

#include "services/tracking_helper.h"

namespace Morvik::Spider::Services {

TrackingLog& TrackingLog::Instance() {
    static TrackingLog instance;
    return instance;
}

TrackingLog::TrackingLog() = default;

AnalyticsParameters TrackingLog::PairUp(const std::vector<std::string>& param) {
    AnalyticsParameters pairs;
    for (std::size_t i = 1; i < param.size(); i += 2) pairs.emplace_back(param[i - 1], param[i]);
    return pairs;
}

void TrackingLog::SendEvent(const std::string& evt, const std::vector<std::string>& param) {
    if (sink_) sink_->LogEvent(evt, PairUp(param));
}

void TrackingLog::SendEventWithInfo(const std::string& evt,
                                    const std::vector<std::string>& param) {
    std::vector<std::string> withInfo = param;
    const TrackingHelper& helper = TrackingHelper::Instance();
    withInfo.insert(withInfo.end(), {"session_time", std::to_string(helper.session_time()),
                                     "session_start_time", helper.game_time()});
    SendEvent(evt, withInfo);
}

void TrackingLog::SetSink(std::shared_ptr<IAnalyticsSink> sink) { sink_ = std::move(sink); }

}  // namespace Morvik::Spider::Services
