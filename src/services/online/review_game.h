#pragma once
// ReviewGame: asks the review service for its prompt at the moments the HUD chooses. The
// first object created is the process-wide instance; its service is the desktop one unless
// another is handed in (tests, other platforms).
#include <memory>
#include <optional>

#include "services/online/review_service.h"

namespace Morvik::Spider::Services {

class ReviewGame {
  public:
    explicit ReviewGame(std::shared_ptr<IReviewService> service = {});
    ~ReviewGame();
    ReviewGame(const ReviewGame&) = delete;
    ReviewGame& operator=(const ReviewGame&) = delete;

    // The first ReviewGame still alive, or nothing.
    [[nodiscard]] static ReviewGame* instance();

    void CallReviewGame();
    [[nodiscard]] bool IsPending() const { return requestPending_ || _playReviewInfo.has_value(); }

  private:
    std::shared_ptr<IReviewService> _reviewManager;
    bool requestPending_ = false;
    std::optional<ReviewTicket> _playReviewInfo;
};

}  // namespace Morvik::Spider::Services
