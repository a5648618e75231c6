#pragma once
// LocalHttpServer: an HTTP server on 127.0.0.1 at a free port, run on its own thread for the
// length of one test. Only the loopback address is used; the server stops when the object goes.
#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

namespace test_support {

class LocalHttpServer {
  public:
    LocalHttpServer() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!server_.is_running() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~LocalHttpServer() {
        server_.stop();
        if (thread_.joinable())
            thread_.join();
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // Register handlers before the first request reaches them.
    httplib::Server& Server() { return server_; }
    [[nodiscard]] std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    [[nodiscard]] bool IsRunning() const { return port_ > 0 && server_.is_running(); }

  private:
    httplib::Server server_;
    int port_ = -1;
    std::thread thread_;
};

// Polls `done` until it is true or `limit` has passed; returns its last value.
template <typename Condition>
bool WaitFor(Condition done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace test_support
