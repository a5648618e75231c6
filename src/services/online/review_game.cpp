/*
 * Runs one review flow at a time in two steps, first a ticket request and then the launch with
 * that ticket. IsPending spans both: requestPending_ covers the first and the stored ticket the
 * second.
 */
#include "services/online/review_game.h"

#include "engine/log.h"
#include "services/online/desktop_review_service.h"

namespace Morvik::Spider::Services {
namespace {
ReviewGame* g_instance = nullptr;
}

ReviewGame::ReviewGame(std::shared_ptr<IReviewService> service)
    : _reviewManager(service ? std::move(service) : std::make_shared<DesktopReviewService>()) {
    if (g_instance == nullptr)
        g_instance = this;
}

ReviewGame::~ReviewGame() {
    if (g_instance == this)
        g_instance = nullptr;
}

ReviewGame* ReviewGame::instance() {
    return g_instance;
}

void ReviewGame::CallReviewGame() {
    engine::Log::Info("Call review game");
    // A second call while one flow runs would stack two prompts; it is dropped.
    if (IsPending())
        return;
    // Set before the call because the service may answer before RequestReviewFlow returns; set
    // afterwards, it would undo the callback's reset and block later calls.
    requestPending_ = true;
    _reviewManager->RequestReviewFlow([this](const ReviewTicket& ticket, const std::string& error) {
        requestPending_ = false;
        if (!error.empty())
            return;
        _playReviewInfo = ticket;
        _reviewManager->LaunchReviewFlow(ticket, [this](int resultCode) {
            _playReviewInfo.reset();
            engine::Log::Info("Review flow ended with code " + std::to_string(resultCode));
        });
    });
}

}  // namespace Morvik::Spider::Services
