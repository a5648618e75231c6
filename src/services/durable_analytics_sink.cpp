/*
 * LogEvent numbers and timestamps an event, EventLine turns it into one line of JSON, and the
 * queue appends that line; the user id is whatever SetUserId stored last.
 */
#include "services/durable_analytics_sink.h"

#include <ctime>

#include <nlohmann/json.hpp>

#include "services/analytics_event_queue.h"

namespace Morvik::Spider::Services {
namespace {

std::string UtcNow() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32];
    // The text takes 20 characters and a terminator, which fits the 32-byte buffer.
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return buffer;
}

}  // namespace

DurableAnalyticsSink::DurableAnalyticsSink(std::shared_ptr<AnalyticsEventQueue> queue)
    : queue_(std::move(queue)) {}

std::string DurableAnalyticsSink::EventLine(unsigned long long seq, const std::string& time,
                                            const std::string& userId, const std::string& name,
                                            const AnalyticsParameters& parameters) {
    // Starting from an explicit object makes an event without parameters write {} instead of null.
    // A repeated key keeps its first position and takes the last value.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [key, value] : parameters)
        params[key] = value;
    nlohmann::ordered_json line = {
        {"seq", seq}, {"time", time}, {"user", userId}, {"name", name}, {"params", params}};
    // Invalid UTF-8 in a parameter is replaced rather than making the whole event unwritable.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// The counter rises before use, so the first event of a run has seq 1.
void DurableAnalyticsSink::LogEvent(const std::string& name,
                                    const AnalyticsParameters& parameters) {
    (void)queue_->Append(EventLine(++seq_, UtcNow(), userId_, name, parameters));
}

}  // namespace Morvik::Spider::Services
