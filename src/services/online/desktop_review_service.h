#pragma once
// DesktopReviewService: the desktop has no store review prompt, so a request is recorded
// (count and log line) and answered at once as a flow that showed nothing (result code 0).
#include "services/online/review_service.h"

namespace Morvik::Spider::Services {

class DesktopReviewService final : public IReviewService {
  public:
    void RequestReviewFlow(
        std::function<void(const ReviewTicket&, const std::string&)> done) override;
    void LaunchReviewFlow(const ReviewTicket& ticket, std::function<void(int)> done) override;

    [[nodiscard]] int RequestCount() const { return requests_; }
    [[nodiscard]] int LaunchCount() const { return launches_; }

  private:
    int requests_ = 0;
    int launches_ = 0;
};

}  // namespace Morvik::Spider::Services
