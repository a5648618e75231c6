#pragma once
// IReviewService: the platform's in-app review prompt. The game asks for a review ticket,
// then launches the review flow with it; whether a prompt actually appears is the platform's
// decision, and the game neither knows nor records it.
#include <functional>
#include <string>

namespace Morvik::Spider::Services {

struct ReviewTicket {
    std::string id;
};

class IReviewService {
  public:
    virtual ~IReviewService() = default;
    // Answers with a ticket, or with a non-empty error.
    virtual void RequestReviewFlow(
        std::function<void(const ReviewTicket& ticket, const std::string& error)> done) = 0;
    // Answers with the flow's result code once it has ended.
    virtual void LaunchReviewFlow(const ReviewTicket& ticket,
                                  std::function<void(int resultCode)> done) = 0;
};

}  // namespace Morvik::Spider::Services
