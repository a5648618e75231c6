/*
 * A worker thread drains the queue: each round in Run seals the current file, then UploadFile
 * posts the sealed files in turn, and the first failed request ends the round. Wait then sleeps
 * for the interval or the backoff. mutex_ guards stop_, flush_ and the two counters; once the
 * worker runs, it alone touches backoff_, while abort_ is atomic because the HTTP client polls it
 * during a request.
 */
#include "services/analytics_uploader.h"

#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/resources.h"
#include "engine/settings_store.h"
#include "services/analytics_event_queue.h"
#include "services/atomic_file.h"
#include "services/http_client.h"
#include "services/installation_id.h"

namespace Morvik::Spider::Services {
namespace {

using nlohmann::json;

// Blank lines are skipped silently but still counted, so the number in a warning matches the line
// in the file. Parsing without exceptions turns a broken line into a discarded value; valid JSON
// that is not an object, such as a bare 5, is dropped too.
std::vector<json> ReadEvents(const std::string& file) {
    std::vector<json> events;
    std::optional<std::string> text = AtomicFile::Read(file);
    if (!text)
        return events;
    std::istringstream lines(*text);
    std::string line;
    std::size_t number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (line.empty())
            continue;
        json event = json::parse(line, nullptr, /*allow_exceptions=*/false);
        if (event.is_discarded() || !event.is_object()) {
            engine::Log::Warning("AnalyticsUploader: line " + std::to_string(number) + " of " +
                                 file + " is not an event; dropped");
            continue;
        }
        events.push_back(std::move(event));
    }
    return events;
}

// Writes the events from index `from` on in the form ReadEvents reads back, so lines dropped there
// vanish from a rewritten file too.
std::string LinesOf(const std::vector<json>& events, std::size_t from) {
    std::string text;
    for (std::size_t i = from; i < events.size(); ++i)
        text += events[i].dump() + "\n";
    return text;
}

}  // namespace

AnalyticsUploaderOptions AnalyticsUploaderOptions::FromSettings() {
    AnalyticsUploaderOptions options;
    if (auto text = engine::Resources::LoadText(kBuiltInSettings)) {
        json settings = json::parse(*text, nullptr, /*allow_exceptions=*/false);
        if (settings.is_object()) {
            options.endpoint = settings.value("upload_endpoint", "");
            options.batchSize = settings.value("batch_size", options.batchSize);
            options.interval =
                std::chrono::milliseconds(settings.value("interval_seconds", 30) * 1000);
        } else {
            engine::Log::Error("AnalyticsUploader: the built-in settings are not a JSON object");
        }
    }
    // A non-empty value in the settings store wins over the built-in endpoint; the other options
    // have no such override.
    std::string fromSettings = engine::Settings().GetString(kSettingsKey);
    if (!fromSettings.empty())
        options.endpoint = fromSettings;
    // With a batch size of 0, UploadFile would never advance `done` and would post empty batches
    // without end.
    if (options.batchSize == 0)
        options.batchSize = 1;
    return options;
}

AnalyticsUploader::AnalyticsUploader(std::shared_ptr<AnalyticsEventQueue> queue,
                                     AnalyticsUploaderOptions options)
    : queue_(std::move(queue)),
      options_(std::move(options)),
      installationId_(InstallationId::Get()),
      backoff_(options_.initialBackoff) {}

AnalyticsUploader::~AnalyticsUploader() {
    Stop();
}

void AnalyticsUploader::Start() {
    // Assigning to a joinable std::thread terminates the process, so a second Start does nothing.
    // Stop joins the worker, after which Start may run again; that is why both stop flags are
    // reset below.
    if (worker_.joinable() || options_.endpoint.empty())
        return;
    {
        std::lock_guard lock(mutex_);
        stop_ = false;
    }
    abort_ = false;
    worker_ = std::thread([this] { Run(); });
}

void AnalyticsUploader::Stop() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    // stop_ ends a sleep in Wait and abort_ ends a request in progress; the worker may be in
    // either when the join begins.
    abort_ = true;
    wake_.notify_all();
    if (worker_.joinable())
        worker_.join();
}

void AnalyticsUploader::Flush() {
    {
        std::lock_guard lock(mutex_);
        flush_ = true;
    }
    wake_.notify_all();
}

std::size_t AnalyticsUploader::SentEventCount() const {
    std::lock_guard lock(mutex_);
    return sent_;
}

std::size_t AnalyticsUploader::FailedRequestCount() const {
    std::lock_guard lock(mutex_);
    return failed_;
}

bool AnalyticsUploader::Wait(std::chrono::milliseconds duration) {
    std::unique_lock lock(mutex_);
    // The predicate is tested before sleeping, so a Flush made during an upload is not lost: the
    // next Wait returns at once, even from a backoff pause.
    wake_.wait_for(lock, duration, [this] { return stop_ || flush_; });
    flush_ = false;
    return !stop_;
}

// With 120 events and a batch size of 50 the requests carry 50, 50 and 20 events; the file is
// rewritten with 70, then 20, and removed after the last.
bool AnalyticsUploader::UploadFile(const std::string& file) {
    std::vector<json> events = ReadEvents(file);
    std::size_t done = 0;
    while (done < events.size()) {
        std::size_t end = std::min(events.size(), done + options_.batchSize);
        json batch = {{"installation_id", installationId_},
                      {"events", json(std::vector<json>(events.begin() + static_cast<long>(done),
                                                        events.begin() + static_cast<long>(end)))}};
        HttpRequestOptions request;
        request.timeoutSeconds = options_.requestTimeoutSeconds;
        request.maxBodyBytes = 64 * 1024;  // the answer is not used; keep it small
        request.abort = &abort_;
        HttpResponse response =
            HttpClient::Post(options_.endpoint, batch.dump(), "application/json", request);
        if (!response.ok) {
            std::lock_guard lock(mutex_);
            ++failed_;
            // A request cut short by Stop is no failure worth a line, and at quit the log may
            // already be gone.
            if (stop_)
                return false;
            engine::Log::Warning("AnalyticsUploader: upload failed (" + response.error +
                                 "); retrying in " + std::to_string(backoff_.count()) + " ms");
            return false;
        }
        {
            std::lock_guard lock(mutex_);
            sent_ += end - done;
        }
        done = end;
        // The file keeps only what is not sent yet, so a crash or a failed request later
        // does not send a batch twice. A file the size cap deleted meanwhile is done with.
        if (done < events.size() && !queue_->ReplaceSealed(file, LinesOf(events, done))) {
            return true;
        }
    }
    queue_->RemoveSealed(file);
    return true;
}

void AnalyticsUploader::Run() {
    while (true) {
        queue_->SealCurrent();
        bool allSent = true;
        for (const auto& file : queue_->SealedFiles()) {
            if (!UploadFile(file.string())) {
                allSent = false;
                break;
            }
        }
        std::chrono::milliseconds pause = options_.interval;
        if (allSent) {
            backoff_ = options_.initialBackoff;
        } else {
            pause = backoff_;
            // The pause takes the value before doubling, so it matches the logged one. With the
            // defaults it runs 2 s, 4 s, 8 s up to 256 s, then min(300, 512) holds it at 300 s.
            backoff_ = std::min(options_.maxBackoff, backoff_ * 2);
        }
        if (!Wait(pause))
            return;
    }
}

}  // namespace Morvik::Spider::Services
