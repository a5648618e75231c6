/*
 * Turns the services' answers into sign-in state, events and notices for the screens. Activate,
 * OpenLeaderboard and PostLeaderboard only queue requests; the results arrive in lambdas that
 * ServicesConnection runs from Update, so nothing moves on unless the frame loop keeps calling it.
 * credentials_ is the sign-in state itself: isAuthenticated reads it, a sign-in answer sets or
 * clears it, and leaderboard requests carry it. ShowLeaderboard chains the parts for a guest:
 * notice, Activate, a short delay through After, then OpenLeaderboard.
 */
#include "services/online/game_services_manager.h"

#include "engine/log.h"
#include "services/online/online_events.h"
#include "services/online/services_connection.h"
#include "services/tracking_log.h"

namespace Morvik::Spider::Services {
namespace {

// Gives nothing for a value that is not an object, which also covers the null OpenLeaderboard
// passes for a missing player. Missing keys take the defaults, so a partial entry is kept.
std::optional<LeaderboardEntry> EntryFrom(const nlohmann::json& json) {
    if (!json.is_object())
        return std::nullopt;
    LeaderboardEntry entry;
    // The 0LL literal makes value() return long long, the type of rank; a plain 0 would read it as
    // int.
    entry.rank = json.value("rank", 0LL);
    entry.id = json.value("id", std::string());
    entry.name = json.value("name", std::string());
    entry.level = json.value("level", 0);
    return entry;
}

}  // namespace

GameServicesManager& GameServicesManager::Instance() {
    static GameServicesManager manager;
    return manager;
}

void GameServicesManager::Reset() {
    userID.clear();
    userName = kGuestName;
    mAuthenticating = false;
    DoneInit = false;
    credentials_.reset();
    delayed_.clear();
    OnShowNotice.Clear();
    OnShowLeaderboard.Clear();
    OnLeaderboardLoading.Clear();
    OnLeaderboardFailed.Clear();
}

void GameServicesManager::Activate(std::function<void(bool)> callback) {
    engine::Log::Info("Authenticate - Activate");
    // mAuthenticating covers the time between sending and the answer, when credentials_ is still
    // empty. Without it a second call would send another sign-in.
    if (isAuthenticated() || mAuthenticating) {
        engine::Log::Info(" Authenticate - Ignoring repeated call to Authenticate().");
        NoticeRequest notice;
        notice.titleKey = "Popup_Login_repeated_title";
        notice.textKey =
            isAuthenticated() ? "Popup_Login_repeated_text" : "Popup_Login_repeated_text1";
        notice.noLabelKey = "Popup_default_key";
        notice.yesLabelKey = "Popup_Login_repeated_yes_text";
        notice.yesAction = [callback] {
            if (callback)
                callback(true);
        };
        OnShowNotice.Raise(notice);
        DoneInit = true;
        return;
    }
    auto& connection = ServicesConnection::Instance();
    if (!connection.IsConfigured()) {
        // The services are off: nothing is sent, nothing is reported, and the player stays a
        // guest without a network ever being tried.
        engine::Log::Info("Authenticate - skipped: no services address is set");
        if (callback)
            callback(false);
        DoneInit = true;
        return;
    }
    mAuthenticating = true;
    std::string address = connection.Address();
    auto stored = PlayerCredentials::Load(address);
    // An empty object still counts as a body, so Send makes this a POST; nullopt would turn it
    // into a GET.
    nlohmann::json body = nlohmann::json::object();
    if (stored)
        body = {{"id", stored->id}, {"token", stored->token}};
    connection.Send(
        "/v1/signin", body, std::nullopt,
        [this, address, stored, callback](const ServicesAnswer& answer) {
            if (!answer.ok()) {
                // Only a 401 for a stored account sets the file aside. A lost network or a 500
                // leaves it in place, so the next Activate tries the same player again.
                if (stored && answer.status == 401)
                    PlayerCredentials::Retire(answer.error);
                Answered(false, "", "", answer.error, callback);
                return;
            }
            PlayerCredentials signedIn = stored ? *stored : PlayerCredentials{address, "", ""};
            // A returning player keeps the stored id and token; only a first sign-in reads them
            // from the answer. A missing key gives an empty string, which fails the sign-in before
            // anything is saved.
            if (!stored) {
                signedIn.id = answer.body.value("id", std::string());
                signedIn.token = answer.body.value("token", std::string());
                if (signedIn.id.empty() || signedIn.token.empty()) {
                    Answered(false, "", "", "the server's answer has no player", callback);
                    return;
                }
                if (!signedIn.Save())
                    engine::Log::Error(
                        "Services: the new account could not be stored; this run "
                        "is signed in but the next one starts a new player");
            }
            // Set before Answered, so isAuthenticated() is already true when the callback and the
            // LoginSuccess listeners run.
            credentials_ = signedIn;
            Answered(true, signedIn.id, answer.body.value("name", kGuestName), "", callback);
        });
}

// Settles the state before running the callback, so a callback that calls Activate after a failure
// starts a fresh attempt instead of getting the repeat notice. On success the callback runs ahead
// of the LoginSuccess listeners.
void GameServicesManager::Answered(bool success, const std::string& id, const std::string& name,
                                   const std::string& error,
                                   const std::function<void(bool)>& callback) {
    mAuthenticating = false;
    if (success) {
        engine::Log::Info("Authenticate - successful : " + id);
        userID = id;
        userName = name;
        if (callback)
            callback(true);
        OnlineEvents::LoginSuccess().Raise();
    } else {
        engine::Log::Warning("Authenticate - false : " + error);
        credentials_.reset();
        userName = kGuestName;
        userID.clear();
        if (callback)
            callback(false);
    }
    TrackingLog::Instance().SendEvent(
        "login", {"action", success ? "success" : "fail", "platform", kPlatform});
    DoneInit = true;
}

void GameServicesManager::ShowLeaderboard() {
    // With no address set a sign-in could only fail, so the offer is skipped.
    if (!ServicesConnection::Instance().IsConfigured()) {
        ShowNoNetwork();
        return;
    }
    if (isAuthenticated()) {
        OpenLeaderboard();
        return;
    }
    engine::Log::Info(std::string("Leaderboard isAuthenticated: ") +
                      (isAuthenticated() ? "True" : "False"));
    NoticeRequest notice;
    notice.titleKey = "Popup_LeaderBoard_Login_Title";
    notice.textKey = "Popup_LeaderBoard_Login_text_GG";
    notice.showNoButton = true;
    notice.noLabelKey = "Popup_LeaderBoard_Login_No";
    notice.yesLabelKey = "Popup_LeaderBoard_Login_Yes";
    notice.yesAction = [this] {
        Activate([this](bool signedIn) {
            // A sign-in answer calls back inside Update, so now_ is current: answered at 10.0, the
            // leaderboard opens on the first Update at 10.2 or later.
            if (signedIn)
                After(kLeaderboardDelaySeconds, [this] { OpenLeaderboard(); });
            else
                ShowLoginFailed();
        });
    };
    OnShowNotice.Raise(notice);
}

void GameServicesManager::OpenLeaderboard() {
    OnLeaderboardLoading.Raise();
    ServicesConnection::Instance().Send(
        "/v1/leaderboard?top=" + std::to_string(kLeaderboardTop), std::nullopt, credentials_,
        [this](const ServicesAnswer& answer) {
            if (!answer.reached) {
                OnLeaderboardFailed.Raise();
                ShowNoNetwork();
                return;
            }
            if (!answer.ok() || !answer.body.is_object()) {
                engine::Log::Warning("Leaderboard could not be read: " + answer.error);
                OnLeaderboardFailed.Raise();
                ShowNoNetwork();
                return;
            }
            LeaderboardPage page;
            // A missing list reads as empty and items that are not objects are skipped: three
            // items with one null among them give a page of two.
            for (const auto& item : answer.body.value("entries", nlohmann::json::array())) {
                if (auto entry = EntryFrom(item))
                    page.entries.push_back(*entry);
            }
            page.player = EntryFrom(answer.body.value("player", nlohmann::json()));
            OnShowLeaderboard.Raise(page);
        });
}

void GameServicesManager::PostLeaderboard(long long score) {
    if (!isAuthenticated())
        return;
    // The score goes out under the key "level". The result is only logged, so a failed post shows
    // the player nothing and is not sent again.
    ServicesConnection::Instance().Send(
        "/v1/leaderboard", nlohmann::json{{"level", score}}, credentials_,
        [](const ServicesAnswer& answer) {
            engine::Log::Info(std::string("Leaderboard post : ") +
                              (answer.ok() ? "True" : "False"));
            if (!answer.ok())
                engine::Log::Warning("Leaderboard post refused: " + answer.error);
        });
}

void GameServicesManager::ShowNoNetwork() {
    NoticeRequest notice;
    notice.titleKey = "Popup_LeaderBoard_NoInternet_Title";
    notice.textKey = "Popup_LeaderBoard_NoInternet_Text";
    notice.noLabelKey = "Popup_default_key";
    notice.yesLabelKey = "Popup_LeaderBoard_NoInternet_Yes";
    OnShowNotice.Raise(notice);
}

void GameServicesManager::ShowLoginFailed() {
    NoticeRequest notice;
    notice.titleKey = "Popup_Login_fail_title";
    notice.textKey = "Popup_Login_fail_text";
    notice.noLabelKey = "Popup_default_key";
    notice.yesLabelKey = "Popup_Login_fail_yes_text";
    OnShowNotice.Raise(notice);
}

// Counts the delay from the latest Update, whose time is in now_, not from the moment of the call.
void GameServicesManager::After(double seconds, std::function<void()> action) {
    delayed_.push_back({now_ + seconds, std::move(action)});
}

void GameServicesManager::Update(double now) {
    // The clock moves before answers are handed over, because their callbacks may call After. With
    // the old value a delay would count from the previous frame and end early.
    now_ = now;
    ServicesConnection::Instance().Update();
    // Actions due now run after the list is detached, so one may schedule another.
    std::vector<Delayed> due;
    // Due actions run in the order they were queued, not by due time: items due at 5.3 and 5.1,
    // queued that way round, keep that order in an Update at 5.5.
    for (auto it = delayed_.begin(); it != delayed_.end();) {
        if (it->due <= now) {
            due.push_back(std::move(*it));
            it = delayed_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& item : due)
        item.action();
}

}  // namespace Morvik::Spider::Services
