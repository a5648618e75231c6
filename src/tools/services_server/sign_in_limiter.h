#pragma once
// SignInLimiter: refuses sign-ins from an address that has failed too often lately, so tokens
// cannot be guessed at speed. Counts live in the process: behind a load balancer each process
// limits on its own, which still bounds guessing to (processes x limit) per window.
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace Morvik::Spider::Tools {

class SignInLimiter {
  public:
    using Clock = std::chrono::steady_clock;

    SignInLimiter(int maxFailures, std::chrono::seconds window)
        : maxFailures_(maxFailures), window_(window) {}

    // True when `address` may try now.
    [[nodiscard]] bool Allows(const std::string& address, Clock::time_point now);
    void RecordFailure(const std::string& address, Clock::time_point now);

  private:
    struct Window {
        Clock::time_point start;
        int failures = 0;
    };
    void Forget(Clock::time_point now);

    int maxFailures_;
    std::chrono::seconds window_;
    std::mutex mutex_;
    std::unordered_map<std::string, Window> windows_;
};

}  // namespace Morvik::Spider::Tools
