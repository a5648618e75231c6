/*
 * Counts failures per address in windows_, under mutex_; a window starts at its first failure, and
 * callers ask Allows before testing a token.
 */
#include "tools/services_server/sign_in_limiter.h"

namespace Morvik::Spider::Tools {

bool SignInLimiter::Allows(const std::string& address, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    auto it = windows_.find(address);
    if (it == windows_.end())
        return true;
    if (now - it->second.start >= window_) {
        windows_.erase(it);
        return true;
    }
    // With a maximum of 10, nine failures still pass and the tenth closes the address.
    return it->second.failures < maxFailures_;
}

void SignInLimiter::RecordFailure(const std::string& address, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    // Old windows are dropped now and then so a stream of addresses cannot grow the map.
    if (windows_.size() > 10000)
        Forget(now);
    auto& window = windows_[address];
    // A count of zero marks an entry that operator[] has just created.
    if (window.failures == 0 || now - window.start >= window_) {
        window.start = now;
        window.failures = 0;
    }
    ++window.failures;
}

// The caller must already hold mutex_.
void SignInLimiter::Forget(Clock::time_point now) {
    for (auto it = windows_.begin(); it != windows_.end();) {
        if (now - it->second.start >= window_)
            it = windows_.erase(it);
        else
            ++it;
    }
}

}  // namespace Morvik::Spider::Tools
