#pragma once
// AnalyticsUploader: sends the queued analytics events to an HTTP(S) endpoint on a worker
// thread, oldest first, in batches.
//
// One request carries up to batchSize events as
//   {"installation_id": "<id>", "events": [<event>, ...]}
// A batch leaves the queue only after a 2xx answer; a failed request is retried after a pause
// that doubles from initialBackoff up to maxBackoff, and goes back to initialBackoff after a
// success. Between rounds the uploader sleeps `interval` (Flush wakes it early). A line of the
// queue that is not JSON is dropped with a log line so it cannot block the events behind it.
// The endpoint is a setting (settings key "KEY_ANALYTICS_UPLOAD_URL", else "upload_endpoint"
// of the built-in "config/analytics"); without one nothing is uploaded.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace Morvik::Spider::Services {

class AnalyticsEventQueue;

struct AnalyticsUploaderOptions {
    std::string endpoint;
    std::size_t batchSize = 50;
    std::chrono::milliseconds interval{30'000};
    std::chrono::milliseconds initialBackoff{2'000};
    std::chrono::milliseconds maxBackoff{300'000};
    double requestTimeoutSeconds = 15;

    [[nodiscard]] static AnalyticsUploaderOptions FromSettings();
    static constexpr const char* kSettingsKey = "KEY_ANALYTICS_UPLOAD_URL";
    static constexpr const char* kBuiltInSettings = "config/analytics";
};

class AnalyticsUploader {
  public:
    AnalyticsUploader(std::shared_ptr<AnalyticsEventQueue> queue, AnalyticsUploaderOptions options);
    ~AnalyticsUploader();
    AnalyticsUploader(const AnalyticsUploader&) = delete;
    AnalyticsUploader& operator=(const AnalyticsUploader&) = delete;

    void Start();
    // Ends the worker promptly (a request under way is aborted); unsent events stay queued.
    void Stop();
    // Starts the next round now instead of after the interval.
    void Flush();

    // Counters for the log and for tests (read from any thread).
    [[nodiscard]] std::size_t SentEventCount() const;
    [[nodiscard]] std::size_t FailedRequestCount() const;

  private:
    void Run();
    // Uploads one sealed file; false when a request failed (the rest waits for a retry).
    bool UploadFile(const std::string& file);
    // Waits for `duration` or until stopped/flushed; false when stopped.
    bool Wait(std::chrono::milliseconds duration);

    std::shared_ptr<AnalyticsEventQueue> queue_;
    AnalyticsUploaderOptions options_;
    std::string installationId_;
    std::thread worker_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    bool flush_ = false;
    std::atomic<bool> abort_{false};
    std::size_t sent_ = 0;
    std::size_t failed_ = 0;
    std::chrono::milliseconds backoff_;
};

}  // namespace Morvik::Spider::Services
