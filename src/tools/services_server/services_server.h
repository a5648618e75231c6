#pragma once
// ServicesServer: the HTTP JSON API of spider-services over a ServicesDatabase.
//
//   GET  /health                      {"status":"ok"}
//   POST /v1/signin                   {} creates a player; {"id","token"} signs in again
//   POST /v1/name                     {"name"} sets the display name ("Guest" until then)
//   POST /v1/leaderboard              {"level"} posts the player's level
//   GET  /v1/leaderboard?top=N        the first N entries and the player's own rank
//   GET  /v1/up1/<id>                 the node's children ({} when there are none)
//   POST /v1/up1/<id>                 {"data": "<record>"}: updates the child "data"
//
// Every request but /health and a first sign-in carries "X-Player-Id" and
// "Authorization: Bearer <token>". A player reaches only their own node. Refusals answer
// {"error": "..."} with 400 (bad input), 401 (unknown player or wrong token), 403 (another
// player's node), 413 (body over the cap), 429 (too many failed sign-ins) or 503 (database).
#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

#include "tools/services_server/services_database.h"
#include "tools/services_server/sign_in_limiter.h"

namespace Morvik::Spider::Tools {

class ServicesServer {
  public:
    struct Options {
        int maxLevel = 1;                 // highest level a player can post (level table)
        std::size_t maxBodyBytes = 4096;  // larger request bodies are refused with 413
        int threads = 64;                 // request threads (one per open connection)
        int maxFailedSignIns = 10;        // per client address and window
        std::chrono::seconds failureWindow{60};
    };

    ServicesServer(ServicesDatabase& database, Options options);
    ServicesServer(const ServicesServer&) = delete;
    ServicesServer& operator=(const ServicesServer&) = delete;

    // Binds host:port (port 0 picks a free one); false when the address cannot be used.
    [[nodiscard]] bool Bind(const std::string& host, int port);
    [[nodiscard]] int Port() const { return port_; }
    // Serves until Stop (blocks the calling thread).
    void Listen();
    void Stop();
    [[nodiscard]] bool IsRunning() const { return http_.is_running(); }

  private:
    void Routes();
    std::optional<PlayerRow> Authenticate(const httplib::Request& request,
                                          httplib::Response& response);
    void SignIn(const httplib::Request& request, httplib::Response& response);
    void SetName(const httplib::Request& request, httplib::Response& response);
    void PostLevel(const httplib::Request& request, httplib::Response& response);
    void ReadLeaderboard(const httplib::Request& request, httplib::Response& response);
    void ReadNode(const httplib::Request& request, httplib::Response& response);
    void UpdateNode(const httplib::Request& request, httplib::Response& response);

    ServicesDatabase& database_;
    Options options_;
    SignInLimiter limiter_;
    httplib::Server http_;
    int port_ = -1;
    int listenSocket_ = -1;
};

}  // namespace Morvik::Spider::Tools
