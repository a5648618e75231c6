#pragma once
// GameServicesManager: sign-in to spider-services and its leaderboard.
//
//   Activate(callback)     signs in (creating the player on first use), or answers a repeat
//   ShowLeaderboard()      shows the leaderboard, offering a sign-in first when needed
//   PostLeaderboard(score) reports the player's level when signed in
//   Update(now)            the frame loop's call: hands answers over and runs short delays
//   OnShowNotice           a notice for the notice popup (title/text keys, buttons)
//   OnShowLeaderboard      a leaderboard page to show
//   OnLeaderboardLoading   a leaderboard page has been asked for (a screen may show it loading)
//   OnLeaderboardFailed    that page could not be read (the no-connection notice follows)
//
// Sign-in state is the server's: the player is signed in once the server has accepted the
// stored token (or created the player) in this run. "login" analytics report each answer.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "services/online/notice_request.h"
#include "services/online/player_credentials.h"

namespace Morvik::Spider::Services {

struct LeaderboardEntry {
    long long rank = 0;
    std::string id;
    std::string name;
    int level = 0;
};

struct LeaderboardPage {
    std::vector<LeaderboardEntry> entries;
    std::optional<LeaderboardEntry> player;  // the signed-in player's own place
};

class GameServicesManager {
  public:
    static GameServicesManager& Instance();

    std::string userID;
    std::string userName = kGuestName;
    bool mAuthenticating = false;
    bool DoneInit = false;

    [[nodiscard]] bool isAuthenticated() const { return credentials_.has_value(); }
    void Activate(std::function<void(bool)> callback = {});
    void ShowLeaderboard();
    void PostLeaderboard(long long score);
    void Update(double now);

    // The credentials of the signed-in player (for the cloud backup); nothing when signed out.
    [[nodiscard]] const std::optional<PlayerCredentials>& Credentials() const {
        return credentials_;
    }

    engine::Event<const NoticeRequest&> OnShowNotice;
    engine::Event<const LeaderboardPage&> OnShowLeaderboard;
    engine::Event<> OnLeaderboardLoading;
    engine::Event<> OnLeaderboardFailed;

    // Back to the state at creation, listeners included (tests).
    void Reset();

    static constexpr const char* kGuestName = "Guest";
    static constexpr const char* kPlatform = "desktop";
    static constexpr double kLeaderboardDelaySeconds = 0.2;
    static constexpr int kLeaderboardTop = 20;

  private:
    GameServicesManager() = default;
    void Answered(bool success, const std::string& id, const std::string& name,
                  const std::string& error, const std::function<void(bool)>& callback);
    void OpenLeaderboard();
    void ShowNoNetwork();
    void ShowLoginFailed();
    void After(double seconds, std::function<void()> action);

    std::optional<PlayerCredentials> credentials_;
    double now_ = 0;
    struct Delayed {
        double due;
        std::function<void()> action;
    };
    std::vector<Delayed> delayed_;
};

}  // namespace Morvik::Spider::Services
