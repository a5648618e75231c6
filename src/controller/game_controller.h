#pragma once
// GameController: the play controller. Every player action passes through it: it checks the
// rules against GameModel's board, changes the board, records the step for undo, calls the
// continuation, raises its events and asks the board presentation for the animations.
//
//   Events           the notifications views subscribe to
//   Rules and moves  (game_controller.cpp) moves, flips, runs to foundations, the win, deals
//   Pile spacing     which piles are drawn compressed
//   Services         flags, notices, delayed calls, score and idle timer
//   Undo             (game_controller_undo.cpp)
//   Hints, tap       (game_controller_hint.cpp) the five searches live in HintFinder
//   Lifecycle        (game_controller_lifecycle.cpp) new deal, replay, win to result, popups,
//                    analytics
//   Daily challenges (game_controller_daily.cpp)
//
// One process-wide instance (Instance()). Its collaborators (presentation, popups, scheduler,
// clock, daily year record) are handed in with ResetInstance; missing ones get the headless
// stand-ins, so tools and tests run without a window.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controller/board_presentation.h"
#include "controller/clock.h"
#include "controller/daily_year_store.h"
#include "controller/popup_manager.h"
#include "controller/profile_loader.h"
#include "controller/scheduler.h"
#include "engine/event.h"
#include "model/card_data.h"
#include "model/data_challenge_month.h"
#include "model/deal_loader.h"
#include "model/deck_data.h"
#include "model/game_model.h"
#include "model/result_data.h"
#include "model/step_data.h"

namespace Morvik::Spider::MVC {

class GameController {
  public:
    struct Dependencies {
        std::shared_ptr<IBoardPresentation> presentation;
        std::shared_ptr<Popup::IPopupManager> popups;
        std::shared_ptr<IScheduler> scheduler;
        std::shared_ptr<IClock> clock;
        std::shared_ptr<IDailyYearStore> yearStore;
        std::shared_ptr<IProfileLoader> profileLoader;  // optional
    };

    // Notices the controller shows on the board.
    static constexpr const char* kFillEmptyBeforeDeal = "Fill all Empty Card spots before dealing";
    static constexpr const char* kNoMoreMove = "No more move!";
    static constexpr const char* kMoveToEmptyStack = "Move a card to an empty stack";
    static constexpr const char* kNoHintAvailable = "No hint available";
    static constexpr const char* kOptionDeveloping = "Option is developing...";

    [[nodiscard]] static GameController& Instance();
    // Replaces the instance with a fresh one using these collaborators (missing ones: headless
    // stand-ins, the system clock). CurrentTime is read from the clock here.
    static void ResetInstance(Dependencies dependencies = {});

    explicit GameController(Dependencies dependencies);
    GameController(const GameController&) = delete;
    GameController& operator=(const GameController&) = delete;

    [[nodiscard]] IBoardPresentation& Presentation() { return *deps_.presentation; }
    [[nodiscard]] Popup::IPopupManager& Popups() { return *deps_.popups; }
    [[nodiscard]] IScheduler& Scheduler() { return *deps_.scheduler; }
    [[nodiscard]] IDailyYearStore& YearStore() { return *deps_.yearStore; }
    [[nodiscard]] const Dependencies& GetDependencies() const { return deps_; }

    // ---- Events, in declaration order ----
    engine::Event<int> OnMoveAllCardInPack;
    engine::Event<int, int> OnMoveToFoundation;
    engine::Event<int, Data::CardStatus, bool> OnStatusCardChange;
    engine::Event<int, bool, int> OnScaleCardChange;
    engine::Event<std::string> OnShowTextNotify;
    engine::Event<Data::StepData> OnHintCard;
    engine::Event<Data::ResultData> OnUpdateResultUser;
    engine::Event<bool> OnLeftHandedChange;
    engine::Event<bool> OnSoundChange;
    engine::Event<int, int> OnUnlockedTheme;
    engine::Event<> OnRenewNotifyTheme;
    engine::Event<int> OnSelectItemTheme;
    engine::Event<Utils::DateTime> OnUnlockDailyChallenge;
    engine::Event<int> OnReloadCardData;
    engine::Event<> OnEndCinematic;
    engine::Event<bool> OnBlockPannel;

    Utils::DateTime CurrentTime;  // today, read once when the controller is made
    bool IsRepairPopupTheme = false;
    bool IsShowedHintAfk = false;
    // The developer tools' list of possible steps, refreshed by GetBestStepCanMove.
    std::vector<Data::StepData> listStepCanMove;

    void NotifyOnUpdateResultUser();
    void NotifyOnStatusCardChange(int id, Data::CardStatus status, bool flipped);
    void NotifyOnScaleCardChange(int id, bool scaled, int openCount);
    void NotifyOnReloadCardData(int id);
    void NotifyOnHintCard(const Data::StepData& step);
    void NotifyOnUnlockedTheme(int id, int type);
    void NotifyOnSelectItemTheme(int id);
    void NotifyOnEndCinematic();
    void NotifyOnRenewNotifyTheme();
    void NotifyOnUnlockDailyChallenge(const Utils::DateTime& date);

    // ---- Rules and moves ----
    [[nodiscard]] bool IsCanDragCard(int cardId) const;
    [[nodiscard]] bool RequestCheckCardCanMove(const Data::CardData& card) const;
    // Moves the card and every card above it onto `nextPile` when the rank rule allows it.
    [[nodiscard]] bool RequestMoveCardToNewPile(int id, int nextPile, bool isFromStock,
                                                const std::function<void()>& onCompleted,
                                                const std::function<void()>& onFail);
    // The undo form of a move: no rule check and no step recorded; always true.
    bool RequestMoveCardToNewPileNoCondition(int id, int nextPile, bool isFromStock,
                                             Data::CardStatus parentStatus,
                                             const std::function<void()>& onCompleted);
    void RecheckToOpenLastCardInPile(int indexPile, bool isNotify);
    void RequestCheckPackCard(int idPile, const std::function<void()>& onFail);
    void RequestMoveCardKToFoundation(int idPile);
    void RequestRemovePackCardOnBoard(int idPile);
    void RequestCheckCompletedGame();
    void DoComplete(bool isComplete);
    // A deal from the stock; `onCompleted` gets the dealt cards, pile 0's first.
    void RequestClickOnStockCard(const std::function<void(std::vector<Data::CardRef>)>& onCompleted,
                                 const std::function<void()>& onFail, bool isCheckEmpty);
    void RequestUpdateStepMove();

    // ---- Pile spacing ----
    void RequestChangePaddingPile(int idPile);
    void RequestReloadPaddingPile(int idPile);
    void RequestAutoChangeNormalPadding(int idPile);

    // ---- Services for the views ----
    void SetCanUseItem(bool canUse);
    [[nodiscard]] bool IsCanHint() const;
    [[nodiscard]] bool IsCanRedo() const;
    [[nodiscard]] bool IsCanPause() const;
    void SetIsCanHint(bool value);
    void SetIsCanRedo(bool value);
    void SetIsCanPause(bool value);
    // Card IDs stand for card views: -1 when there is no such card.
    void RequestGetLastCardInPile(int id, const std::function<void(int)>& onCompleted);
    void RequestGetLastCardInPileFromStock(int id, const std::function<void(int)>& onCompleted);
    void RequestGetDeckData(const std::function<void(Data::DeckData&)>& onCompleted);
    void RequestShowBoardTextInfo(const std::string& info, float duration);
    void RequestCloseBoardTextInfo();
    void RequestShowNotify(const std::string& info);
    void RequestDelayAction(double time, std::function<void()> onCompleted);
    void RequestBlockInteract(bool isBlock);
    void AddPlayScoreInGame(int value);
    void RequestGetScoreUser(const std::function<void(int)>& callback);
    void RequestGetMoveUser(const std::function<void(int)>& callback);
    [[nodiscard]] int GetLevelUser() const;
    [[nodiscard]] int GetExpUser() const;
    [[nodiscard]] std::string UserName() const;
    [[nodiscard]] std::string UserId() const;
    [[nodiscard]] Data::ResultData HighestResult() const;
    [[nodiscard]] int IdThemeSelected() const;
    [[nodiscard]] std::vector<int> ListThemeSeen() const;
    void ResetTimeInteractGame();
    void UpdateTimeInteractGame(float deltaSeconds);
    void UpdateTimePlayGame(float seconds);

    // ---- Undo ----
    void RequestUndo();

    // ---- Hints and tap-to-move (searches: HintFinder) ----
    void RequestHint();
    [[nodiscard]] std::vector<Data::StepData> RequestFindCardWithPackOption(
        const Data::DeckData& deck) const;
    [[nodiscard]] std::vector<Data::StepData> RequestFindCardToMoveBest(
        const Data::DeckData& deck) const;
    [[nodiscard]] std::vector<Data::StepData> RequestFindCardWithDifferentTypeCard(
        const Data::DeckData& deck) const;
    [[nodiscard]] std::vector<Data::StepData> RequestFindForHighestPack(
        const Data::DeckData& deck) const;
    [[nodiscard]] std::vector<Data::StepData> RequestFindForHighestPackOneOption(
        const Data::DeckData& deck) const;
    // Answers the target pile through `onCompleted`, or -1 when the card cannot go anywhere.
    void RequestAutoMoveToPile(int cardId, const std::function<void(int)>& onCompleted);
    [[nodiscard]] std::optional<Data::StepData> GetBestStepCanMove(int idCard);

    // ---- Lifecycle ----
    void RequestLoadNewDeal();
    // The result popup's Continue: the next daily day, or a new random deal; either way it
    // closes the result popup. False only when the daily day's deal could not be loaded: then
    // nothing changed and the popup stays. (A random deal that cannot be read keeps the previous
    // board, as every new deal does.)
    bool RequestLoadNewDealPopupResult();
    void RequestReplayGame();
    // What every start of a deal does (new deal, replay, daily, resume, developer load): the
    // win's input blocker goes down and the next win counts again.
    void BeginDeal();
    // False when the deal file could not be read (the previous board stays).
    bool InitGamePlayScene(const std::string& nameMap, bool isReplay);
    void InitGamePlaySceneWithNameForToolCheat(const std::string& path);
    void RequestClearUI();
    void RequestLoadLocalProfileUser();
    void RequestSetupNewData();
    // Opens the result popup with this game's result, the best result from before it, the
    // daily flag and the level bar's two ends of the win's experience gain.
    void RequestShowPopupResult(bool isDailyChallenge);
    void RequestHidePopupResult();
    // The level bar before and after the last win's experience (granted by the win itself).
    [[nodiscard]] const Data::LevelInfo& WinLevelBefore() const { return winLevelBefore_; }
    [[nodiscard]] const Data::LevelInfo& WinLevelAfter() const { return winLevelAfter_; }
    void RequestTrackingLoseGame();
    void RequestEndCinematic();
    void SaveProfileUser();
    void RequestAddExpForUser(Data::LevelInfo& current, Data::LevelInfo& next);
    void RequestShowPopupMenu();
    void RequestHidePopupMenu();
    void RequestShowPopupTheme(bool isGameplay);
    void RequestHidePopupTheme();
    void RequestSelectThemes(int id);
    [[nodiscard]] int GetTotalThemeSeen() const;
    void RequestShowPopupNotificaiton(bool isCloseAble, const std::string& strTitle,
                                      const std::string& strContext, bool isShowNoBnt,
                                      const std::string& strBntNo, const std::string& strBntYes,
                                      std::function<void()> yesAction,
                                      std::function<void()> noAction);
    void RequestHidePopupNotification();
    void RequestHidePopupHowToPlay();
    void RequestHidePopupProfile();
    void RequestHidePopupLeaderboard();
    void RequestHidePopupRewardItem();
    void RequestHidePopupDailyChallenge();
    // The daily calendar, with the two months on offer (`ListDataChallengeMonth`).
    void RequestShowPoupDailyChallenge();
    // The menu's daily button: the calendar over the menu.
    void RequestShowDailyChallengeResultPopup();
    void RequestShowPopupProfile();
    void RequestShowPopupAvatar();
    void RequestHidePopupAvatar() {}
    // Opens the application's store page (content/config/store_page.json, "StoreLink") through
    // OpenUrl, which the platform layer installs.
    void GoToStore();
    std::function<void(const std::string&)> OpenUrl;
    // The link GoToStore opens; read from the content on first use when empty.
    std::string StoreLink;

    // ---- Daily challenges ----
    void RequestInitDataDailyChallenge();
    void CreateDataChallenge();
    // Selects the two months on offer from the year record (also the model's LoadDataDaily...).
    void LoadDataDailyChallenge();
    // Starts the daily game of `date`. Closes no popup: the caller closes what it owns once this
    // answers true. False when the day has no deal or its file is unreadable: a notice says so
    // and nothing else changes (board, flags, date, counters).
    bool RequestLoadGamePlayDailyChallenge(const Utils::DateTime& date, bool isReplayGame);
    bool LoadMapDailyChallenge(const Utils::DateTime& date);
    void RequestUnlockDataDailyChallenge(const Utils::DateTime& date);
    void RequestUnlockMapDailyChallenge();
    void RequestGetNewestDayNotUnlocked(int month,
                                        const std::function<void(Utils::DateTime)>& completion);
    void RequestGetNextDate(const Utils::DateTime& date,
                            const std::function<void(Utils::DateTime)>& completion);
    void RequestGetListDailyChallengeData(
        const std::function<void(std::vector<Data::DataChallengeMonthRef>)>& completion);
    void RequestGetDailyLeft(int month, const std::function<void(int)>& completion);
    void RequestCheckNewDailyData(const std::function<void(bool)>& completion);
    void SaveDataDailyChallenge();

    // The deal loader, for the last deal read (the developer tools replay it).
    [[nodiscard]] DealLoader& Loader() { return loader_; }

  private:
    // Records whether the pile is drawn compressed and tells its card views the new spacing.
    void ApplyPileSpacing(const Data::PileData& pile, bool scaled);

    GameModel& Model() const;
    [[nodiscard]] std::vector<std::string> GameResultParameters() const;
    void SendGameplayStart(bool withWinrate);
    // The win's experience, level and title, saved with the profile.
    void GrantWinExperience();
    void SelectRandomDeal();
    // Picks a random deal and loads it; a deal whose file is refused is passed over for another
    // (a few tries), so one damaged file never leaves the player without a board. False when every
    // try was refused (the previous board stays).
    bool LoadRandomDeal();
    void UndoPack(const Data::StepUserMove& step);
    void UndoDeal(int reachedPiles);
    [[nodiscard]] bool IsPlayableDay(const Utils::DateTime& day) const;
    [[nodiscard]] bool IsYearRecordSound(const Data::DataChallengeYear& year) const;

    Dependencies deps_;
    DealLoader loader_;
    bool winHandled_ = false;
    Data::LevelInfo winLevelBefore_, winLevelAfter_;
};

}  // namespace Morvik::Spider::MVC
