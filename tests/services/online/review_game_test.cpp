// The review prompt's request flow over a scripted review service.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "services/online/desktop_review_service.h"
#include "services/online/review_game.h"

namespace {

using namespace Morvik::Spider::Services;

// Holds the service's answers until the test releases them.
class ScriptedReviewService final : public IReviewService {
  public:
    // Only the latest callback is kept, so a test has to answer one request before it lets another
    // through.
    void RequestReviewFlow(
        std::function<void(const ReviewTicket&, const std::string&)> done) override {
        ++requests;
        pendingRequest = std::move(done);
    }
    void LaunchReviewFlow(const ReviewTicket& ticket, std::function<void(int)> done) override {
        launched.push_back(ticket.id);
        pendingLaunch = std::move(done);
    }
    int requests = 0;
    std::vector<std::string> launched;
    std::function<void(const ReviewTicket&, const std::string&)> pendingRequest;
    std::function<void(int)> pendingLaunch;
};

TEST(ReviewGameTest, DesktopRecordsTheRequestAndShowsNothing) {
    auto desktop = std::make_shared<DesktopReviewService>();
    ReviewGame review(desktop);
    engine::LogCapture log;
    review.CallReviewGame();
    // The desktop service answers within the call, so the first request is already finished here
    // and the second is not dropped as a repeat. That is why both counts reach 2.
    review.CallReviewGame();
    EXPECT_EQ(desktop->RequestCount(), 2);
    EXPECT_EQ(desktop->LaunchCount(), 2);
    EXPECT_FALSE(review.IsPending());
    EXPECT_TRUE(log.Contains("Call review game"));
    EXPECT_TRUE(log.Contains("Review flow ended with code 0"));
    // The test never registers the object, so ReviewGame has made itself the shared instance.
    EXPECT_EQ(ReviewGame::instance(), &review);
}

TEST(ReviewGameTest, FlowRunsOnlyWithATicketAndOneAtATime) {
    auto service = std::make_shared<ScriptedReviewService>();
    ReviewGame review(service);
    review.CallReviewGame();
    review.CallReviewGame();  // dropped: the first is still waiting
    EXPECT_EQ(service->requests, 1);
    service->pendingRequest(ReviewTicket{}, "quota exceeded");
    EXPECT_TRUE(service->launched.empty()) << "a failed request is dropped silently";
    // A failure has to clear the pending state as well, or the next call would be dropped like the
    // second one above.
    EXPECT_FALSE(review.IsPending());

    review.CallReviewGame();
    service->pendingRequest(ReviewTicket{"t1"}, "");
    EXPECT_EQ(service->launched, std::vector<std::string>{"t1"});
    EXPECT_TRUE(review.IsPending()) << "the ticket is kept until the flow ends";
    // The desktop flow ended with code 0; a nonzero code must release the ticket too.
    service->pendingLaunch(1);
    EXPECT_FALSE(review.IsPending());
}

}  // namespace
