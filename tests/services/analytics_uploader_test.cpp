/*
 * Runs the analytics uploader against an HTTP server on the loopback address and checks what
 * arrives there. Events are appended to a queue kept in a temporary folder, the uploader posts
 * them in batches, and the handler records sequence numbers, batch sizes and the installation id.
 * The handler can be told to refuse the next few requests, which drives the retry case. Handler
 * and test body run on different threads, so tests poll with WaitFor, and fields other than the
 * received list are read directly only after the uploader has stopped.
 */
#include "services/analytics_uploader.h"

#include <gtest/gtest.h>

#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/settings_store.h"
#include "services/analytics_event_queue.h"
#include "services/local_http_server.h"
#include "test_support/temp_folder.h"

namespace Morvik::Spider::Services {
namespace {

using namespace std::chrono_literals;

class AnalyticsUploaderTest : public testing::Test {
  protected:
    void SetUp() override {
        engine::InstallSettings(std::make_unique<engine::MemorySettingsStore>());
        server_.Server().Post(
            "/events", [this](const httplib::Request& req, httplib::Response& res) {
                std::lock_guard lock(mutex_);
                ++requests_;
                // A refused request returns before its body is parsed, so nothing from it is
                // recorded. With failuresLeft_ at 2, the first two requests get 500 and the third
                // is the first one stored.
                if (failuresLeft_ > 0) {
                    --failuresLeft_;
                    res.status = 500;
                    return;
                }
                // With exceptions turned off, malformed JSON gives a discarded value. That is not
                // an object, so it is answered with 400 instead of throwing inside the handler.
                nlohmann::json batch = nlohmann::json::parse(req.body, nullptr, false);
                if (!batch.is_object()) {
                    res.status = 400;
                    return;
                }
                installationId_ = batch.value("installation_id", "");
                batchSizes_.push_back(batch["events"].size());
                for (const auto& event : batch["events"])
                    received_.push_back(event["seq"].get<int>());
                res.status = 204;
            });
        ASSERT_TRUE(server_.IsRunning());
    }

    // The delays are a few milliseconds so that several rounds and retries fit well within
    // WaitFor's five-second limit.
    AnalyticsUploaderOptions Options(std::size_t batchSize) {
        AnalyticsUploaderOptions options;
        options.endpoint = server_.Url("/events");
        options.batchSize = batchSize;
        options.interval = 20ms;
        options.initialBackoff = 5ms;
        options.maxBackoff = 20ms;
        options.requestTimeoutSeconds = 5;
        return options;
    }

    void Queue(int from, int to) {
        for (int seq = from; seq <= to; ++seq) {
            // ASSERT_TRUE returns from this helper only: a failed append ends the loop, but the
            // calling test goes on.
            ASSERT_TRUE(queue_->Append(R"({"seq":)" + std::to_string(seq) + R"(,"name":"e"})"));
        }
    }

    // Returns a copy made under the lock, so the caller can compare it while the handler may still
    // be appending.
    std::vector<int> Received() {
        std::lock_guard lock(mutex_);
        return received_;
    }

    // Must stay above queue_: members are initialised in this order and the queue is built from
    // the folder's path. Destruction is in reverse, so the folder outlives the fixture's hold on
    // the queue.
    test_support::TempFolder folder_;
    std::shared_ptr<AnalyticsEventQueue> queue_ =
        std::make_shared<AnalyticsEventQueue>(folder_.Path());
    test_support::LocalHttpServer server_;
    std::mutex mutex_;
    int failuresLeft_ = 0;
    int requests_ = 0;
    std::vector<int> received_;
    std::vector<std::size_t> batchSizes_;
    std::string installationId_;
};

TEST_F(AnalyticsUploaderTest, FailedUploadsAreRetriedAndEveryEventArrivesOnceInOrder) {
    failuresLeft_ = 2;
    // Seven events in batches of three make 3, 3 and 1. The first batch is refused twice before it
    // is accepted, and those refusals must neither lose nor repeat an event.
    Queue(1, 7);
    AnalyticsUploader uploader(queue_, Options(3));
    uploader.Start();
    // Wait for the uploader's side: the server may have the last batch before its answer has
    // reached the uploader, and stopping in between would (rightly) keep that batch queued.
    ASSERT_TRUE(test_support::WaitFor(
        [&] { return uploader.SentEventCount() >= 7 && queue_->SealedFiles().empty(); }));
    uploader.Stop();
    EXPECT_EQ(Received(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(batchSizes_, (std::vector<std::size_t>{3, 3, 1}));
    EXPECT_EQ(uploader.FailedRequestCount(), 2u);
    EXPECT_EQ(uploader.SentEventCount(), 7u);
    EXPECT_EQ(installationId_.size(), 32u);
    EXPECT_TRUE(queue_->SealedFiles().empty());
    EXPECT_EQ(queue_->TotalBytes(), 0u);
}

TEST_F(AnalyticsUploaderTest, EventsQueuedWhileRunningAreSentInLaterRounds) {
    AnalyticsUploader uploader(queue_, Options(50));
    uploader.Start();
    Queue(1, 2);
    uploader.Flush();
    // Waiting here makes sure 3 and 4 are appended after an upload has already happened, so they
    // cannot join the first batch.
    ASSERT_TRUE(test_support::WaitFor([&] { return Received().size() >= 2; }));
    Queue(3, 4);
    uploader.Flush();
    ASSERT_TRUE(test_support::WaitFor([&] { return Received().size() >= 4; }));
    uploader.Stop();
    EXPECT_EQ(Received(), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(AnalyticsUploaderTest, ADamagedLineIsDroppedAndTheRestStillGoes) {
    Queue(1, 1);
    // The queue takes the malformed text without complaint; it is found out only when uploading.
    // It sits between two good events to show that neither neighbour is lost with it.
    ASSERT_TRUE(queue_->Append("{truncated"));
    Queue(2, 2);
    engine::LogCapture log;
    AnalyticsUploader uploader(queue_, Options(50));
    uploader.Start();
    ASSERT_TRUE(test_support::WaitFor([&] { return Received().size() >= 2; }));
    uploader.Stop();
    EXPECT_EQ(Received(), (std::vector<int>{1, 2}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "is not an event; dropped"));
}

TEST_F(AnalyticsUploaderTest, WithTheServerDownEventsStayQueuedAndStopIsPrompt) {
    Queue(1, 3);
    AnalyticsUploaderOptions options = Options(50);
    options.endpoint = "http://127.0.0.1:1/events";  // nothing listens there
    AnalyticsUploader uploader(queue_, options);
    uploader.Start();
    ASSERT_TRUE(test_support::WaitFor([&] { return uploader.FailedRequestCount() >= 2; }));
    auto before = std::chrono::steady_clock::now();
    uploader.Stop();
    // The bound is well below the five-second request timeout, so a Stop that waited out a whole
    // timeout would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - before, 2s);
    EXPECT_EQ(uploader.SentEventCount(), 0u);
    EXPECT_GT(queue_->TotalBytes(), 0u);
}

TEST(AnalyticsUploaderOptions, UploadIsOffAsShippedAndTheAddressIsASetting) {
    engine::InstallSettings(std::make_unique<engine::MemorySettingsStore>());
    EXPECT_EQ(AnalyticsUploaderOptions::FromSettings().endpoint, "");
    engine::Settings().SetString(AnalyticsUploaderOptions::kSettingsKey, "https://example.test/e");
    EXPECT_EQ(AnalyticsUploaderOptions::FromSettings().endpoint, "https://example.test/e");
}

}  // namespace
}  // namespace Morvik::Spider::Services
