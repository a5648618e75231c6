// GameController: starting and ending games, the result screen, the popup requests and the
// gameplay analytics events.
#include <cstdio>

#include "config/config_manager.h"
#include "controller/game_controller.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "services/tracking_log.h"

namespace Morvik::Spider::MVC {
namespace {

// Read by GoToStore only while StoreLink is still empty.
constexpr const char* kStorePageFile = "config/store_page";

// Rounds down to a multiple of `step` (the analytics buckets).
std::string Bucket(double value, int step) {
    // The cast drops the fraction and the integer division drops the remainder: 187.6 with step 10
    // becomes 187, then 18, then "180". A value below the step reports "0", and the step must not
    // be zero.
    const long long whole = static_cast<long long>(value);
    return std::to_string(whole / step * step);
}

// The deal's tier value as analytics reports it: the stored rate divided by ten ("9.2"), or
// "-1" when the deal has none.
std::string WinrateText(int winRate) {
    // Any negative rate counts as no rate, which is why SelectRandomDeal starts from -1.
    if (winRate < 0)
        return "-1";
    // Whole values carry no decimal part: 90 gives "9", while 92 falls through to the format below
    // and gives "9.2".
    if (winRate % 10 == 0)
        return std::to_string(winRate / 10);
    char buffer[16];
    // Sixteen bytes hold the longest result for a 32-bit rate: 2147483647 prints as "214748364.7",
    // eleven characters and the terminator.
    std::snprintf(buffer, sizeof buffer, "%d.%d", winRate / 10, winRate % 10);
    return buffer;
}

}  // namespace

// Builds one flat list in which each parameter name is followed directly by its value as text. Add
// or remove entries in pairs, or every later value ends up under the wrong name.
std::vector<std::string> GameController::GameResultParameters() const {
    const GameModel& model = Model();
    const Data::ResultData& result = model.MyResult;
    return {"data_time",
            Bucket(result.Time, 10),
            "data_score",
            Bucket(result.PlayScore, 100),
            "data_move",
            Bucket(result.Moves, 10),
            "theme",
            std::to_string(model.IdThemeSelected),
            "suit",
            std::to_string(model.TypeMap()),
            "mode",
            model.gameState.TrackingGameMode,
            "unrestricted_deal",
            model.IsUnrestrictedDeal() ? "on" : "off",
            "winrate",
            model.gameState.Winrate,
            "undo_use",
            std::to_string(result.Undo),
            "hint_use",
            std::to_string(result.Hint)};
}

// The event reads the model at the moment of the call, so TrackingGameMode, and Winrate when it is
// wanted, have to be set before this runs.
void GameController::SendGameplayStart(bool withWinrate) {
    const GameModel& model = Model();
    std::vector<std::string> params = {"time",
                                       std::to_string(deps_.clock->Now().Hour()),
                                       "theme",
                                       std::to_string(model.IdThemeSelected),
                                       "suit",
                                       std::to_string(model.TypeMap()),
                                       "mode",
                                       model.gameState.TrackingGameMode,
                                       "unrestricted_deal",
                                       model.IsUnrestrictedDeal() ? "on" : "off"};
    if (withWinrate) {
        params.push_back("winrate");
        params.push_back(model.gameState.Winrate);
    }
    Services::TrackingLog::Instance().SendEvent("gameplay_start", params);
}

// Picks a deal and records its name, rate and mode, but loads nothing; LoadRandomDeal does that.
// The deal count is an input to the choice, so callers raise it before coming here.
void GameController::SelectRandomDeal() {
    GameModel& model = Model();
    int winRate = -1;
    const std::string name = Config::ConfigManager::Instance().NewDealConfig.GetNameMap(
        model.TypeMap(), model.TotalDealPlayed(), model.TotalWinningStreak, model.TotalLosingStreak,
        winRate);
    model.gameState.NameMap = name;
    model.gameState.Winrate = WinrateText(winRate);
    model.gameState.TrackingGameMode = "random";
}

// Tries up to five picks and stops at the first that loads. Each try overwrites the name and rate
// in gameState, so after five refusals they describe the last refused deal. The daily flag must be
// off: with it on, InitGamePlayScene would load the selected day and ignore the picked name.
bool GameController::LoadRandomDeal() {
    constexpr int kAttempts = 5;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        SelectRandomDeal();
        if (InitGamePlayScene(Model().gameState.NameMap, false))
            return true;
        engine::Log::Warning("GameController: deal " + Model().gameState.NameMap +
                             " was refused; " +
                             (attempt < kAttempts ? "another is picked" : "the board stays"));
    }
    return false;
}

// The interface is reloaded and the start is reported even if no deal could be loaded, because
// InitGamePlayScene has already removed the card views and the board has to be shown again.
void GameController::RequestLoadNewDeal() {
    GameModel& model = Model();
    model.SetTotalDealPlayed(model.TotalDealPlayed() + 1);
    model.gameState.isDailyChallenge = false;
    (void)LoadRandomDeal();
    Presentation().LoadUIGamePlay();
    SendGameplayStart(true);
}

// The two paths fail differently. A daily deal that does not load returns false and leaves the
// result popup open; the random path closes the popup first and returns true even when all its
// picks were refused.
bool GameController::RequestLoadNewDealPopupResult() {
    GameModel& model = Model();
    if (model.gameState.isDailyChallenge) {
        // The next day, or this day again as a replay when there is none. The daily loader
        // counts the deal played itself, so it is counted once on this path.
        const Utils::DateTime selected = model.gameState.DateTimeSelected();
        Utils::DateTime next;
        // The callback writes to a local that is read on the next line, so it has to run before
        // RequestGetNextDate returns. If it does not run, next keeps its default value.
        RequestGetNextDate(selected, [&next](Utils::DateTime date) { next = date; });
        const bool loaded = next.IsEmpty() ? RequestLoadGamePlayDailyChallenge(selected, true)
                                           : RequestLoadGamePlayDailyChallenge(next, false);
        if (loaded)
            RequestHidePopupResult();
        return loaded;
    }
    model.SetTotalDealPlayed(model.TotalDealPlayed() + 1);
    RequestHidePopupResult();
    (void)LoadRandomDeal();
    RequestClearUI();
    Presentation().LoadUIGamePlay();
    SendGameplayStart(true);
    return true;
}

// Clearing winHandled_ marks the new board as not yet won; RequestShowPopupResult relies on it to
// tell whether the stored level change belongs to this board.
void GameController::BeginDeal() {
    winHandled_ = false;
    RequestBlockInteract(false);
}

// Winrate is left as it was, so the start event repeats the rate of the deal being replayed. The
// mode becomes "replay" before the event is sent, replacing the mode of the first play.
void GameController::RequestReplayGame() {
    GameModel& model = Model();
    model.SetTotalDealPlayed(model.TotalDealPlayed() + 1);
    InitGamePlayScene(model.gameState.NameMap, true);
    Presentation().LoadUIGamePlay();
    NotifyOnUpdateResultUser();
    model.gameState.TrackingGameMode = "replay";
    SendGameplayStart(true);
}

// Chooses one of three sources: a replay outside the daily challenge loads ReplayMapString as a
// path, a daily game loads by its selected date, replay or not, and anything else loads nameMap.
// For a replay nameMap is therefore ignored. Returns whether the load succeeded.
bool GameController::InitGamePlayScene(const std::string& nameMap, bool isReplay) {
    GameModel& model = Model();
    RequestClearUI();
    bool loaded = false;
    if (isReplay && !model.gameState.isDailyChallenge) {
        Presentation().SetDealLabel(model.gameState.ReplayMapString);
        loaded = loader_.LoadMapWithPath(model.gameState.ReplayMapString);
    } else {
        // A daily replay sets no label, so the one already on screen stays.
        if (!isReplay)
            Presentation().SetDealLabel(nameMap);
        loaded = model.gameState.isDailyChallenge
                     ? LoadMapDailyChallenge(model.gameState.DateTimeSelected())
                     : loader_.LoadMapWithNameMap(nameMap);
    }
    // A fresh board, even when the file could not be read: the previous board is laid out
    // again and must take input.
    BeginDeal();
    return loaded;
}

// Loads straight from a path without InitGamePlayScene. The name, rate and tracking mode in
// gameState are not touched, and no start event is sent from here.
void GameController::InitGamePlaySceneWithNameForToolCheat(const std::string& path) {
    GameModel& model = Model();
    model.SetTotalDealPlayed(model.TotalDealPlayed() + 1);
    ++model.SessionCount;
    model.gameState.isDailyChallenge = false;
    RequestClearUI();
    Presentation().SetDealLabel(path);
    (void)loader_.LoadMapWithPath(path);
    BeginDeal();
    Presentation().LoadUIGamePlay();
}

void GameController::RequestClearUI() {
    Presentation().DespawnAllCardView();
}

void GameController::RequestLoadLocalProfileUser() {
    GameModel& model = Model();
    bool isNew = model.IsNewUser;
    if (deps_.profileLoader) {
        // True means a new player, so there is no record to parse. Without a profile loader the
        // model's own IsNewUser decides instead.
        isNew = deps_.profileLoader->LoadProfileData();
        if (!isNew)
            deps_.profileLoader->ParseProfileDataToModel();
    }
    // A returning player's months are selected from the loaded record first, so that the year
    // check below only rebuilds it when the calendar year has changed.
    if (!isNew)
        LoadDataDailyChallenge();
    RequestInitDataDailyChallenge();
    NotifyOnRenewNotifyTheme();
}

void GameController::RequestSetupNewData() {
    RequestInitDataDailyChallenge();
}

// Each showing adds one to TimeDealInDay, with or without a win. After a win, the two level values
// come from GrantWinExperience, which therefore has to run first.
void GameController::RequestShowPopupResult(bool isDailyChallenge) {
    GameModel& model = Model();
    model.SetTimeDealInDay(model.TimeDealInDay() + 1);
    if (!winHandled_) {
        // Shown without a win on this board (developer tools): the bar shows the level as it
        // is, with nothing to animate.
        winLevelBefore_ = winLevelAfter_ = model.GetLevelInfo();
    }
    Popups().ShowPopup(
        Popup::PopupType::Popup_Result,
        {model.MyResult, model.HighestResult, isDailyChallenge, winLevelBefore_, winLevelAfter_});
    // Saved after the popup is requested, so the popup is handed the best result as it stood
    // before this game was counted.
    model.SaveHighestResult();
}

void GameController::RequestHidePopupResult() {
    Popups().HidePopup(Popup::PopupType::Popup_Result, true);
}

// Fills winLevelBefore_ and winLevelAfter_ for the result popup, then settles the title. The
// profile is saved last so that the experience and any title change are in the same save.
void GameController::GrantWinExperience() {
    GameModel& model = Model();
    const int before = model.LevelUser;
    RequestAddExpForUser(winLevelBefore_, winLevelAfter_);
    // Compares the level number, not the experience: a win that adds experience within the same
    // level leaves the title alone.
    if (model.LevelUser != before) {
        // The title a level unlocks belongs to the player from the win on, whether or not a
        // level bar ever shows the level-up; the bar only animates it.
        model.SetNewTitle();
        if (model.IsNewNotiTitle && model.CheckUnLockNewTitle())
            (void)model.GetAuToChangeTitleName();
    }
    SaveProfileUser();
}

// A board on which no play has started is not reported as given up; LoadUIGamePlay resets that
// flag and the first accepted move sets it.
void GameController::RequestTrackingLoseGame() {
    if (!Presentation().IsGameStarted())
        return;
    Services::TrackingLog::Instance().SendEvent("gameplay_give_up", GameResultParameters());
}

void GameController::RequestEndCinematic() {
    NotifyOnEndCinematic();
}

void GameController::SaveProfileUser() {
    Model().SaveProfileUser(true);
}

// The amount comes from the configuration; the level before and after is returned through the two
// references.
void GameController::RequestAddExpForUser(Data::LevelInfo& current, Data::LevelInfo& next) {
    Model().AddExpUser(Config::ConfigManager::Instance().LevelUserConfig.ExpNewDealAdd, current,
                       next);
}

void GameController::RequestShowPopupMenu() {
    Popups().ShowPopup(Popup::PopupType::Popup_Menu, {});
}
void GameController::RequestHidePopupMenu() {
    Popups().HidePopup(Popup::PopupType::Popup_Menu, true);
}
void GameController::RequestShowPopupTheme(bool isGameplay) {
    (void)isGameplay;
    Popups().ShowPopup(Popup::PopupType::Popup_Theme, {});
}
void GameController::RequestHidePopupTheme() {
    Popups().HidePopup(Popup::PopupType::Popup_Theme, true);
}

// The model changes before subscribers are told, so a handler that reads the model already finds
// the new theme.
void GameController::RequestSelectThemes(int id) {
    Model().SelectTheme(id);
    if (OnSelectItemTheme.SubscriberCount() > 0)
        OnSelectItemTheme.Raise(id);
}

int GameController::GetTotalThemeSeen() const {
    return static_cast<int>(Model().ListThemeSeen.size());
}

void GameController::RequestShowPopupNotificaiton(bool isCloseAble, const std::string& strTitle,
                                                  const std::string& strContext, bool isShowNoBnt,
                                                  const std::string& strBntNo,
                                                  const std::string& strBntYes,
                                                  std::function<void()> yesAction,
                                                  std::function<void()> noAction) {
    // The values are matched by position, so their order must agree with what the notification
    // popup expects. Both actions are moved from and must not be used after this call.
    Popups().ShowPopup(Popup::PopupType::Popup_Notifcation,
                       {isCloseAble, strTitle, strContext, isShowNoBnt, strBntNo, strBntYes,
                        std::move(yesAction), std::move(noAction)});
}

void GameController::RequestHidePopupNotification() {
    Popups().HidePopup(Popup::PopupType::Popup_Notifcation, true);
}
void GameController::RequestHidePopupHowToPlay() {
    Popups().HidePopup(Popup::PopupType::Popup_HowToPlay, true);
}
void GameController::RequestHidePopupProfile() {
    Popups().HidePopup(Popup::PopupType::Popup_Profile, true);
}
void GameController::RequestHidePopupLeaderboard() {
    Popups().HidePopup(Popup::PopupType::Popup_Leaderboard, true);
}
void GameController::RequestHidePopupRewardItem() {
    // No reward popup exists; nothing of another kind is closed for it.
    engine::Log::Info("GameController: there is no reward popup to close");
}
void GameController::RequestHidePopupDailyChallenge() {
    Popups().HidePopup(Popup::PopupType::Popup_DailyChallenge, true);
}

void GameController::RequestShowPoupDailyChallenge() {
    Popups().ShowPopup(Popup::PopupType::Popup_DailyChallenge, {Model().ListDataChallengeMonth});
}

// The daily result has no popup of its own here; it opens the challenge calendar.
void GameController::RequestShowDailyChallengeResultPopup() {
    RequestShowPoupDailyChallenge();
}

void GameController::RequestShowPopupProfile() {
    Popups().ShowPopup(Popup::PopupType::Popup_Profile, {true});
}

void GameController::RequestShowPopupAvatar() {
    RequestShowNotify(kOptionDeveloping);
}

// The link is looked up on first use and then kept. A failed lookup leaves it empty, so the next
// call reads the file again.
void GameController::GoToStore() {
    if (StoreLink.empty()) {
        const std::optional<std::string> text = engine::Resources::LoadText(kStorePageFile);
        // With exceptions turned off, malformed text gives a discarded value and a missing file
        // gives null. Neither is an object, so both fail the check below instead of throwing.
        const Data::Json json =
            text ? Data::Json::parse(*text, nullptr, false) : Data::Json(nullptr);
        if (json.is_object() && json.contains("StoreLink") && json["StoreLink"].is_string())
            StoreLink = json["StoreLink"].get<std::string>();
        if (StoreLink.empty()) {
            engine::Log::Warning(std::string("GameController: ") + kStorePageFile +
                                 " has no \"StoreLink\" text; the store is not opened");
            return;
        }
    }
    // The opener is an optional callback; without one the link is only logged.
    if (OpenUrl)
        OpenUrl(StoreLink);
    else
        engine::Log::Warning("GameController: no store opener installed for " + StoreLink);
}

}  // namespace Morvik::Spider::MVC
