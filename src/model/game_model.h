#pragma once
// GameModel: the state of the running game.
//
//   Board          the live board, its pristine copy, the card index, stock deals left
//   Play state     game state with the undo history, result, best result, hint list, flags
//   Player         level, experience, title, avatar, theme, trophies, daily months on offer
//   Settings       stored choices and counters, each written to the settings store on change
//   Score, levels  (game_model_score.cpp) score, bonus, best result, experience and titles
//
// One process-wide instance (Instance()); tests may build their own or ResetInstance().
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/event.h"
#include "model/data_challenge_year.h"
#include "model/deck_data.h"
#include "model/game_state.h"
#include "model/hint_data.h"
#include "model/level_info.h"
#include "model/paramter_score.h"
#include "model/pile_using.h"
#include "model/result_data.h"
#include "model/rule_number_of_suit.h"
#include "model/type_map.h"

namespace Morvik::Spider::UI {
class CardView;
}

namespace Morvik::Spider::MVC {

class GameModel {
  public:
    // Settings store keys.
    static constexpr const char* KEY_NAME = "KEY_NAME";
    static constexpr const char* KEY_POTRAIT = "KEY_POTRAIT";
    static constexpr const char* KEY_ORI = "KEY_ORI";
    static constexpr const char* KEY_PREF_SOUND = "KEY_PREF_SOUND";
    static constexpr const char* KEY_PREF_LEFTHAND = "KEY_PREF_LEFTHAND";
    static constexpr const char* KEY_PREF_UNREST = "KEY_PREF_UNREST";
    static constexpr const char* KEY_PREF_TYPEMAP = "KEY_PREF_TYPEMAP";
    static constexpr const char* KEY_TOTALDEALPLAYED = "KEY_TOTALDEALPLAYED";
    static constexpr const char* KEY_TOTALDEALWINING = "KEY_TOTALDEALWINING";
    static constexpr const char* KEY_PREF_TIMEDEALINDAY = "KEY_PREF_TIMEDEALINDAY";
    static constexpr const char* KEY_PREF_RULE_NUMBEROFSUIT = "KEY_PREF_RULE_NUMBEROFSUIT";
    static constexpr const char* KEY_PREF_NOTIFICATION = "KEY_PREF_NOTIFICATION";
    static constexpr const char* KEY_COUNT_NOTIFICATION = "KEY_COUNT_NOTIFICATION";
    static constexpr const char* KEY_RATING = "KEY_RATING";
    static constexpr const char* KEY_HIGHEST_RESULT = "Key_Highest_Result";
    static constexpr const char* KEY_FIRST_AUTOCHANGE = "FirstAutochange";
    static constexpr const char* KEY_FORCE_DELETE_PROFILE = "ForceDeleteProfile";
    // Where this installation keeps its own identifier (the platform's device id stand-in).
    static constexpr const char* KEY_DEVICE_ID = "KEY_DEVICE_ID";

    // Reads the stored settings and the best result (missing keys take their defaults).
    GameModel();
    GameModel(GameModel&&) noexcept = default;
    GameModel& operator=(GameModel&&) noexcept = default;

    [[nodiscard]] static GameModel& Instance();
    // Replaces the process-wide model with a fresh one read from the current settings store.
    // The instance keeps its address, so references to it stay valid.
    static void ResetInstance();

    // ---- Board -------------------------------------------------------------------------------
    Data::DeckData DeckData;
    Data::DeckData BackupDeckData;
    std::map<int, Data::CardRef> DicCard;  // every card of the live board by ID
    int TotalStockDeck = 0;                // stock deals still possible
    Data::CardRef LastCardInPileSelected;  // target's exposed card before the last move
    std::vector<Data::CardRef> ListLastCardStock;
    UI::CardView* LastCardViewK = nullptr;  // not owned: the King's view of the last run sent away
    std::vector<Data::PileUsing> ListPileUsing;
    std::vector<Data::HintData> ListHintData;

    // Installs a copy of the deal as the live board and another as the backup, with an empty
    // history, a fresh card index and a zero score.
    void SetDeskData(const Data::DeckData& newDeck);
    // Makes `deck` the live board itself (a resumed game); the score is kept, the history too
    // unless `isCheat`.
    void ReplaceDeckData(Data::DeckData deck, bool isCheat);
    // Deals the backup again: a fresh board, history and result.
    void ReloadDeckData();
    // Rebuilds DicCard: stock, then piles bottom to top, then foundations. A repeated ID is
    // logged and the first record kept.
    void InitDictCard(const Data::DeckData& deck);

    [[nodiscard]] Data::PileData* GetPileDataOnDeck(int index) { return DeckData.FindPile(index); }
    [[nodiscard]] const Data::PileData* GetPileDataOnDeck(int index) const {
        return DeckData.FindPile(index);
    }
    [[nodiscard]] std::vector<Data::PileData>& GetListPile() { return DeckData.ListPile; }
    [[nodiscard]] const std::vector<Data::PileData>& GetListPile() const {
        return DeckData.ListPile;
    }
    [[nodiscard]] Data::StockData& GetStockData() { return DeckData.CardStock; }
    [[nodiscard]] const Data::StockData& GetStockData() const { return DeckData.CardStock; }
    [[nodiscard]] int GetTotalPile() const { return static_cast<int>(DeckData.ListPile.size()); }
    // ceiling(stock cards / piles); the stock count with no piles.
    [[nodiscard]] int GetTotalStock() const;
    // The non-empty foundation with the highest index, or nullptr.
    [[nodiscard]] Data::Foundation* GetFoundationHavePack();
    [[nodiscard]] bool IsHasPileEmpty() const;
    // Some pile or the stock holds a card: a saved game can be resumed.
    [[nodiscard]] bool isHaveMap() const;
    [[nodiscard]] bool IsWinGame() const;
    // The card with that ID on the live board, or nullptr.
    [[nodiscard]] Data::CardRef FindCard(int id) const;

    void IncreaseTotalCardStock() { ++TotalStockDeck; }
    // Takes `value` deals when that many remain; false (and no change) otherwise.
    [[nodiscard]] bool ReduceTotalStock(int value);
    void AddCardsToFoundation(const std::vector<Data::CardRef>& listCard);
    void InsertCardToStock(const Data::CardRef& card);
    void AddCardToStock(const Data::CardRef& card);

    // ---- Play state ---------------------------------------------------------------------------
    GameState gameState;
    bool IsCanHint = false;
    bool IsCanRedo = true;
    bool IsCanPause = false;
    Data::ResultData MyResult;
    Data::ResultData HighestResult;
    int BonusScore = 0;
    int FinalScore = 0;
    int AverageMoveOfTool = 0;
    float TimeInteractGame = 0;    // seconds since the player last touched the board
    float TotalSecondsPlayed = 0;  // seconds, added to by the controller

    void IncreaseStepMove() { ++MyResult.Moves; }
    void DecreaseStepMove();
    void AddStepMove(int idCard, int oldPile, bool isPack, Data::CardStatus parentStatus);
    void RemoveLastStepMove();
    // Appends the hint unless the same card and target are listed; true when it appended.
    bool AddStepHint(int idCard, int idPileTarget);
    void RenewStepHint() { ListHintData = {}; }

    // ---- Score, best result, experience, levels, titles (game_model_score.cpp) -----------------
    void AddPlayScore(int value) { MyResult.PlayScore += value; }
    void ResetScore();
    void AddBonusScore(int value) { BonusScore += value; }
    int CaculateBonusScore();
    int CaculateFinalScore();
    void LoadHighestResult();
    void SaveHighestResult();

    [[nodiscard]] Data::LevelInfo GetLevelInfo() const;
    void AddExpUser(int value, Data::LevelInfo& _CurrentLevel, Data::LevelInfo& _Nextlevel);
    void SetNewTitle();
    void SetShowNotiTitle(bool isShow) { IsNewNotiTitle = isShow; }
    [[nodiscard]] bool CheckUnLockNewTitle() const;
    // The title to show; without a hand-picked title this also selects the best unlocked one.
    std::string GetAuToChangeTitleName();
    [[nodiscard]] int GetIDTitleChange() const;
    void AddTrophy(int value);
    void AddLevelUserForCheat(int amount);
    void CheatLevel(int lv);
    void CheatTrophy(int tp) { AddTrophy(tp); }
    void InitDataUser(int level, int exp);

    // Raised with the new level when experience raises it (the leaderboard posts it).
    engine::Event<int> OnLevelUp;

    // ---- Player -------------------------------------------------------------------------------
    std::string IdUser;
    int LevelUser = 1;
    int ExpUser = 0;  // experience within the current level
    int IdThemeSelected = 0;
    std::vector<int> ListThemeSeen;
    int IdTitleSelected = 0;
    int IdAvataSelected = 0;
    bool IsNewNotiTitle = false;
    int TotalTrophy = 0;  // mirrors the profile record, which the profile service keeps
    // The two months on offer: [0] the previous month, [1] the current one (records of the
    // daily-challenge year record).
    std::vector<Data::DataChallengeMonthRef> ListDataChallengeMonth;
    bool IsNewUser = false;

    // Chooses the two months on offer from the year record: the month before `now`'s, then
    // `now`'s (by month number). A month the record lacks is left out, so a damaged record ends
    // with fewer than two months and the daily set-up rebuilds it. Nothing for a new profile.
    void LoadDataDailyChallenge(const Data::DataChallengeYear& year, const Utils::DateTime& now);
    // Asks the profile service to write the daily-challenge record now.
    void SaveDataDailyChallenge() { OnSaveDataDailyChallenge.Raise(); }
    engine::Event<> OnSaveDataDailyChallenge;

    void SelectTheme(int id);
    void SelectTitle(int id) { IdTitleSelected = id; }
    void SelectAvata(int id) { IdAvataSelected = id; }

    // ---- Stored settings and counters ---------------------------------------------------------
    [[nodiscard]] const std::string& UserName() const { return userName_; }
    void SetNameUser(const std::string& name);
    [[nodiscard]] bool IsEditedName() const;

    [[nodiscard]] bool IsPotrait() const { return isPotrait_; }
    void ChangeOrientation(bool isPotrait);
    int OriID = -1;  // 0 portrait, 1 landscape, 2 automatic
    // The stored orientation choice; on a first start the remote "first_orientation" value.
    int getOri();
    void ChangeOri(int oriID);

    [[nodiscard]] bool IsSoundOn() const { return isSoundOn_; }
    void ChangeSound(bool isOn);
    [[nodiscard]] bool IsLeftHandedOn() const { return isLeftHandedOn_; }
    void ChangeLeftHanded(bool isOn);
    // When set, a deal from the stock needs every pile to hold a card.
    [[nodiscard]] bool IsUnrestrictedDeal() const { return isUnrestrictedDeal_; }
    void ChangeUnrestrictedDeal(bool isOn);
    [[nodiscard]] int TypeMap() const { return typeMap_; }
    void ChangeTypeMap(int type);

    [[nodiscard]] int TotalDealPlayed() const { return totalDealPlayed_; }
    // Stores the count; reaching 3, 4 or 5 sends "loyal_user".
    void SetTotalDealPlayed(int value);
    [[nodiscard]] int TotalDealWin() const { return totalDealWin_; }
    void SetTotalDealWin(int value);
    [[nodiscard]] int TimeDealInDay() const { return timeDealInDay_; }
    void SetTimeDealInDay(int value);
    void SaveDeal();

    Data::RuleNumberOfSuit RuleNumberOfSuit;
    void SaveRuleNumberOfSuit() const;
    void LoadRuleNumberOfSuit();

    [[nodiscard]] bool IsTurnOnNotification() const;
    void TurnOnNotification();
    void RefuseTurnOnNotification();
    [[nodiscard]] int GetTimeRefusedTurnOnNotification() const;
    [[nodiscard]] bool IsRated() const;
    [[nodiscard]] bool IsForceDeleteProfile() const;

    // ---- Session counters (memory only) ----------------------------------------------------
    int TotalDealWinSession = 0;
    int SessionCount = 0;
    int TotalWinningStreak = 0;
    int TotalLosingStreak = 0;
    int IdMap = 1;
    void WinNewGame();
    void LosingGame();

    // ---- Saving ---------------------------------------------------------------------------------
    // Asks the profile service to save (with the daily-challenge record when `withDaily`).
    void SaveProfileUser(bool withDaily);
    engine::Event<bool> OnSaveProfileUser;
    // The application went to the background / is quitting: the profile is saved.
    void OnApplicationPause(bool paused);
    void OnApplicationQuit();

  private:
    std::string userName_;
    bool isPotrait_ = true;
    bool isSoundOn_ = true;
    bool isLeftHandedOn_ = false;
    bool isUnrestrictedDeal_ = false;
    int typeMap_ = Data::TypeMap::OneType;
    int totalDealPlayed_ = 0;
    int totalDealWin_ = 0;
    int timeDealInDay_ = 0;
};

}  // namespace Morvik::Spider::MVC
