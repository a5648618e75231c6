#pragma once
// ServicesConnection: the game's link to spider-services. Requests run one after another on a
// worker thread, each with a time limit; their answers wait in a queue that the frame loop
// drains with Update(), so every continuation runs on the main thread.
//
// The server's address is the setting "KEY_SERVICES_URL" (empty, the default, switches the
// online services off: nothing is ever sent and nothing waits for a network).
//
//   Address / IsConfigured   the setting
//   Send                     queue a request; `done` runs later in Update()
//   Update                   hands finished answers to their continuations
//   Shutdown                 ends the worker (at quit); unanswered requests are dropped
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>

#include "services/online/player_credentials.h"

namespace Morvik::Spider::Services {

struct ServicesAnswer {
    bool reached = false;  // the server answered (false: no network, timeout, refused address)
    long status = 0;
    nlohmann::json body;  // the answer's JSON (null when it was not JSON)
    std::string error;    // the server's "error" text, or the transport's reason

    [[nodiscard]] bool ok() const { return reached && status >= 200 && status < 300; }
};

class ServicesConnection {
  public:
    static constexpr const char* kAddressKey = "KEY_SERVICES_URL";
    static constexpr double kTimeoutSeconds = 5;

    static ServicesConnection& Instance();
    ~ServicesConnection();

    [[nodiscard]] std::string Address() const;
    [[nodiscard]] bool IsConfigured() const { return !Address().empty(); }

    // GET when body is empty, else POST. With credentials the request carries them.
    void Send(const std::string& path, std::optional<nlohmann::json> body,
              const std::optional<PlayerCredentials>& credentials,
              std::function<void(const ServicesAnswer&)> done);
    void Update();
    void Shutdown();
    [[nodiscard]] bool HasPending() const;

  private:
    struct Job {
        std::string url;
        std::optional<std::string> body;
        std::vector<std::string> headers;
        std::function<void(const ServicesAnswer&)> done;
    };
    struct Finished {
        std::function<void(const ServicesAnswer&)> done;
        ServicesAnswer answer;
    };

    ServicesConnection() = default;
    void Run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::deque<Finished> finished_;
    std::size_t running_ = 0;
    std::thread worker_;
    std::atomic<bool> stopping_{false};
};

}  // namespace Morvik::Spider::Services
