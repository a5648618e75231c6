/*
 * Answers both review steps at once, without a prompt: each callback runs before its method
 * returns, so it must not be empty.
 */
#include "services/online/desktop_review_service.h"

#include "engine/log.h"

namespace Morvik::Spider::Services {

void DesktopReviewService::RequestReviewFlow(
    std::function<void(const ReviewTicket&, const std::string&)> done) {
    // Counting first makes the first ticket "desktop-1".
    ++requests_;
    done(ReviewTicket{"desktop-" + std::to_string(requests_)}, "");
}

void DesktopReviewService::LaunchReviewFlow(const ReviewTicket& ticket,
                                            std::function<void(int)> done) {
    ++launches_;
    engine::Log::Info("Review requested (" + ticket.id + "); the desktop shows no prompt");
    done(0);
}

}  // namespace Morvik::Spider::Services
