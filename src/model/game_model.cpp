/*
 * Keeps the running game's state and the player's stored choices in step. A deal is installed as
 * two separate copies, one played on and one kept for dealing again, and the card index is rebuilt
 * whenever the live board is replaced. Settings with a cached field are read once at construction
 * and written through by their changers, while some flags and counters go to the settings store on
 * each call. Profile saving is only requested here, through events that others handle.
 */
#include "model/game_model.h"

#include <algorithm>
#include <cstdio>
#include <random>

#include "config/remote_config_service.h"
#include "engine/log.h"
#include "engine/settings_store.h"
#include "services/tracking_log.h"

namespace Morvik::Spider::MVC {
namespace {

// A per-installation identifier, made once and kept in the settings store: the engine has no
// device identifier, and a random one identifies the installation without exposing the machine.
std::string InstallationId() {
    engine::SettingsStore& settings = engine::Settings();
    std::string id = settings.GetString(GameModel::KEY_DEVICE_ID);
    if (!id.empty())
        return id;
    std::random_device device;
    // Four 32-bit values at eight hex digits each make 32 characters, plus one for the closing
    // zero.
    char buffer[33];
    std::snprintf(buffer, sizeof buffer, "%08x%08x%08x%08x", device(), device(), device(),
                  device());
    settings.SetString(GameModel::KEY_DEVICE_ID, buffer);
    return buffer;
}

}  // namespace

GameModel::GameModel() {
    LoadHighestResult();
    IdUser = InstallationId();
    engine::SettingsStore& settings = engine::Settings();
    // The name is read straight into the field because SetNameUser would create KEY_NAME, and
    // IsEditedName would then answer true for a player who never chose a name.
    userName_ = settings.GetString(KEY_NAME, "");
    // The stored value is inverted: 0 or a missing key means portrait, 1 means landscape.
    isPotrait_ = settings.GetInt(KEY_POTRAIT, 0) == 0;
    // These three go through their changers, which write the value straight back.
    ChangeSound(settings.GetInt(KEY_PREF_SOUND, 1) == 1);
    ChangeLeftHanded(settings.GetInt(KEY_PREF_LEFTHAND, 0) == 1);
    ChangeUnrestrictedDeal(settings.GetInt(KEY_PREF_UNREST, 0) == 1);
    typeMap_ = settings.GetInt(KEY_PREF_TYPEMAP, Data::TypeMap::OneType);
    totalDealPlayed_ = settings.GetInt(KEY_TOTALDEALPLAYED, 0);
    timeDealInDay_ = settings.GetInt(KEY_PREF_TIMEDEALINDAY, 0);
    totalDealWin_ = settings.GetInt(KEY_TOTALDEALWINING, 0);
}

GameModel& GameModel::Instance() {
    static GameModel instance;
    return instance;
}

void GameModel::ResetInstance() {
    Instance() = GameModel();
}

// ---- Board ------------------------------------------------------------------------------------

void GameModel::SetDeskData(const Data::DeckData& newDeck) {
    // Backup and live board need their own copies, because play changes card status and location
    // in place and a later reload must find the deal untouched.
    BackupDeckData = Data::DeckData(newDeck);
    DeckData = Data::DeckData(newDeck);
    gameState.moveHistory = {};
    // The index must be built from the live DeckData, not from newDeck, or FindCard would return
    // cards that are not on the board. The stock count below depends on the new board as well.
    InitDictCard(DeckData);
    LastCardInPileSelected = nullptr;
    TotalStockDeck = GetTotalStock();
    ResetScore();
}

void GameModel::ReplaceDeckData(Data::DeckData deck, bool isCheat) {
    // The board has to be moved in: a copy would start with empty foundations and lose the runs
    // already completed. BackupDeckData is not touched, so a later ReloadDeckData deals whatever
    // backup was there before.
    DeckData = std::move(deck);
    // The history can outlive the old board because its entries name cards by ID, which the
    // rebuilt index resolves to the new card objects.
    if (isCheat)
        gameState.moveHistory = {};
    InitDictCard(DeckData);
    LastCardInPileSelected = nullptr;
    TotalStockDeck = GetTotalStock();
}

void GameModel::ReloadDeckData() {
    // SetDeskData copies its argument before replacing the backup, so passing the backup is safe.
    Data::DeckData dealt(BackupDeckData);
    SetDeskData(dealt);
    gameState.moveHistory = {};
    // The whole result is restarted, including the move count, not just the score.
    MyResult = {};
}

void GameModel::InitDictCard(const Data::DeckData& deck) {
    DicCard.clear();
    auto add = [this](const Data::CardRef& card) {
        // emplace does not overwrite, so on a repeated ID the card met first stays in the index.
        if (!DicCard.emplace(card->ID, card).second)
            engine::Log::Error("GameModel: the card ID " + std::to_string(card->ID) +
                               " is on the board twice");
    };
    for (const Data::CardRef& card : deck.CardStock.ListCardInStock)
        add(card);
    for (const Data::PileData& pile : deck.ListPile) {
        for (const Data::CardRef& card : pile.ListCardInPile)
            add(card);
    }
    for (const Data::Foundation& foundation : deck.ListFoundation) {
        for (const Data::CardRef& card : foundation.ListCard)
            add(card);
    }
}

int GameModel::GetTotalStock() const {
    const int cards = DeckData.GetTotalCardOnStock();
    const int piles = GetTotalPile();
    if (piles == 0)
        return cards;
    // Adding piles - 1 rounds the division up, so a partly filled last deal still counts: with 10
    // piles, 50 cards give 59 / 10 = 5 and 41 cards give 50 / 10 = 5, while 40 give 4.
    return (cards + piles - 1) / piles;
}

// Runs go into the first empty slot, so searching from the back finds the latest run as long as
// runs are taken back in reverse order.
Data::Foundation* GameModel::GetFoundationHavePack() {
    for (auto it = DeckData.ListFoundation.rbegin(); it != DeckData.ListFoundation.rend(); ++it) {
        if (!it->IsEmpty())
            return &*it;
    }
    return nullptr;
}

bool GameModel::IsHasPileEmpty() const {
    return std::any_of(DeckData.ListPile.begin(), DeckData.ListPile.end(),
                       [](const Data::PileData& pile) { return pile.IsEmpty(); });
}

bool GameModel::isHaveMap() const {
    return !DeckData.IsNoneCard();
}

// This is the exact opposite of isHaveMap. A board that was never dealt also has no cards, so the
// answer means a win only once a deal is installed.
bool GameModel::IsWinGame() const {
    return DeckData.IsNoneCard();
}

Data::CardRef GameModel::FindCard(int id) const {
    auto it = DicCard.find(id);
    return it == DicCard.end() ? nullptr : it->second;
}

// Only the counter changes; the cards stay in the stock until the caller moves them. With one deal
// left, asking for two returns false and keeps the one.
bool GameModel::ReduceTotalStock(int value) {
    if (TotalStockDeck < value)
        return false;
    TotalStockDeck -= value;
    return true;
}

void GameModel::AddCardsToFoundation(const std::vector<Data::CardRef>& listCard) {
    DeckData.AddCardPackToFoundation(listCard);
}

void GameModel::InsertCardToStock(const Data::CardRef& card) {
    card->SetInStock();
    DeckData.CardStock.InsertCardToStock(card);
}

void GameModel::AddCardToStock(const Data::CardRef& card) {
    card->SetInStock();
    DeckData.CardStock.AddCard(card);
}

// ---- Play state -------------------------------------------------------------------------------

void GameModel::DecreaseStepMove() {
    MyResult.Moves = std::max(MyResult.Moves - 1, 0);
}

// The history works as a stack that RemoveLastStepMove pops. MyResult.Moves is a separate count
// that neither of them changes.
void GameModel::AddStepMove(int idCard, int oldPile, bool isPack, Data::CardStatus parentStatus) {
    gameState.moveHistory.push_back({idCard, oldPile, isPack, parentStatus});
}

void GameModel::RemoveLastStepMove() {
    if (!gameState.moveHistory.empty())
        gameState.moveHistory.pop_back();
}

bool GameModel::AddStepHint(int idCard, int idPileTarget) {
    Data::HintData hint{idCard, idPileTarget};
    if (std::find(ListHintData.begin(), ListHintData.end(), hint) != ListHintData.end())
        return false;
    ListHintData.push_back(hint);
    return true;
}

// ---- Player -----------------------------------------------------------------------------------

void GameModel::LoadDataDailyChallenge(const Data::DataChallengeYear& year,
                                       const Utils::DateTime& now) {
    // For a new user the months already listed stay as they are.
    if (IsNewUser)
        return;
    std::vector<Data::DataChallengeMonthRef> months;
    // Only the month number is looked up, so in January the previous month is 12, searched for in
    // the same record. AddMonths lowers the day where needed: 31 March goes back to the end of
    // February, not into early March.
    for (int month : {now.AddMonths(-1).Month(), now.Month()}) {
        if (Data::DataChallengeMonthRef found = year.FindMonth(month)) {
            months.push_back(std::move(found));
        } else {
            engine::Log::Warning("GameModel: the daily-challenge record has no month " +
                                 std::to_string(month));
        }
    }
    ListDataChallengeMonth = std::move(months);
}

void GameModel::SelectTheme(int id) {
    IdThemeSelected = id;
    if (std::find(ListThemeSeen.begin(), ListThemeSeen.end(), id) == ListThemeSeen.end())
        ListThemeSeen.push_back(id);
}

// ---- Stored settings --------------------------------------------------------------------------

void GameModel::SetNameUser(const std::string& name) {
    userName_ = name;
    engine::Settings().SetString(KEY_NAME, name);
}

// The test is whether the key exists, so a name set to empty text still counts as edited.
bool GameModel::IsEditedName() const {
    return engine::Settings().HasKey(KEY_NAME);
}

void GameModel::ChangeOrientation(bool isPotrait) {
    isPotrait_ = isPotrait;
    engine::Settings().SetInt(KEY_POTRAIT, isPotrait ? 0 : 1);
}

int GameModel::getOri() {
    // -1 marks that no choice is stored yet; any other stored value wins over the remote one.
    OriID = engine::Settings().GetInt(KEY_ORI, -1);
    if (OriID != -1)
        return OriID;
    const std::string text = Config::RemoteConfigService::Instance().GetString("first_orientation");
    std::optional<int> remote = Config::RemoteConfigService::Instance().GetInt("first_orientation");
    if (!remote || *remote < 0 || *remote > 2) {
        // Not stored, so a later start with a good remote value still applies it.
        engine::Log::Warning("GameModel: remote value first_orientation \"" + text +
                             "\" is not 0, 1 or 2; portrait is used");
        OriID = 0;
        return OriID;
    }
    // A good remote value is stored, so it decides once: a remote 2 is returned from the store on
    // later calls even if the remote value changes. A remote 5 would have given 0 above without
    // storing it.
    ChangeOri(*remote);
    return OriID;
}

void GameModel::ChangeOri(int oriID) {
    OriID = oriID;
    engine::Settings().SetInt(KEY_ORI, oriID);
}

void GameModel::ChangeSound(bool isOn) {
    isSoundOn_ = isOn;
    engine::Settings().SetInt(KEY_PREF_SOUND, isOn ? 1 : 0);
}

void GameModel::ChangeLeftHanded(bool isOn) {
    isLeftHandedOn_ = isOn;
    engine::Settings().SetInt(KEY_PREF_LEFTHAND, isOn ? 1 : 0);
}

void GameModel::ChangeUnrestrictedDeal(bool isOn) {
    isUnrestrictedDeal_ = isOn;
    engine::Settings().SetInt(KEY_PREF_UNREST, isOn ? 1 : 0);
}

void GameModel::ChangeTypeMap(int type) {
    typeMap_ = type;
    engine::Settings().SetInt(KEY_PREF_TYPEMAP, type);
}

void GameModel::SetTotalDealPlayed(int value) {
    totalDealPlayed_ = value;
    engine::Settings().SetInt(KEY_TOTALDEALPLAYED, value);
    // The event goes out on each call with 3, 4 or 5, even when the count has not changed. The
    // constructor fills the field directly, so loading a stored 4 sends nothing.
    if (value >= 3 && value <= 5)
        Services::TrackingLog::Instance().SendEvent("loyal_user", {});
}

void GameModel::SetTotalDealWin(int value) {
    totalDealWin_ = value;
    engine::Settings().SetInt(KEY_TOTALDEALWINING, value);
}

void GameModel::SetTimeDealInDay(int value) {
    timeDealInDay_ = value;
    engine::Settings().SetInt(KEY_PREF_TIMEDEALINDAY, value);
}

// This writes the count without going through SetTotalDealPlayed, so no "loyal_user" event is
// sent.
void GameModel::SaveDeal() {
    engine::Settings().SetInt(KEY_TOTALDEALPLAYED, totalDealPlayed_);
}

void GameModel::SaveRuleNumberOfSuit() const {
    engine::Settings().SetString(KEY_PREF_RULE_NUMBEROFSUIT,
                                 Data::ToCompactText(Data::Json(RuleNumberOfSuit)));
}

void GameModel::LoadRuleNumberOfSuit() {
    // The record is cleared first, so nothing from an earlier load remains when the stored text is
    // missing or unreadable. The constructor does not call this method.
    RuleNumberOfSuit = {};
    const std::string text = engine::Settings().GetString(KEY_PREF_RULE_NUMBEROFSUIT);
    if (text.empty())
        return;
    // With exceptions turned off, bad text gives a discarded value, which is not an object, so the
    // check below covers both broken text and JSON of another kind.
    Data::Json json = Data::Json::parse(text, nullptr, false);
    if (!json.is_object()) {
        engine::Log::Warning("GameModel: the stored " + std::string(KEY_PREF_RULE_NUMBEROFSUIT) +
                             " is not readable; a new record is used");
        return;
    }
    Data::from_json(json, RuleNumberOfSuit);
}

bool GameModel::IsTurnOnNotification() const {
    return engine::Settings().GetInt(KEY_PREF_NOTIFICATION, 0) == 1;
}

void GameModel::TurnOnNotification() {
    engine::Settings().SetInt(KEY_PREF_NOTIFICATION, 1);
}

void GameModel::RefuseTurnOnNotification() {
    // The count has no cached field; it is read from the store, raised by one and written back.
    engine::Settings().SetInt(KEY_COUNT_NOTIFICATION, GetTimeRefusedTurnOnNotification() + 1);
}

int GameModel::GetTimeRefusedTurnOnNotification() const {
    return engine::Settings().GetInt(KEY_COUNT_NOTIFICATION, 0);
}

bool GameModel::IsRated() const {
    // Any value but 0 counts as rated, unlike the notification flag, which must be exactly 1.
    return engine::Settings().GetInt(KEY_RATING, 0) != 0;
}

bool GameModel::IsForceDeleteProfile() const {
    return engine::Settings().GetInt(KEY_FORCE_DELETE_PROFILE, 0) == 1;
}

// ---- Session ----------------------------------------------------------------------------------

void GameModel::WinNewGame() {
    // Each outcome clears the opposite streak, so after a win or a loss just one of the two is
    // above zero.
    ++TotalWinningStreak;
    TotalLosingStreak = 0;
}

void GameModel::LosingGame() {
    ++TotalLosingStreak;
    TotalWinningStreak = 0;
}

// ---- Saving -----------------------------------------------------------------------------------

void GameModel::SaveProfileUser(bool withDaily) {
    OnSaveProfileUser.Raise(withDaily);
}

void GameModel::OnApplicationPause(bool paused) {
    // Coming back from the background saves nothing.
    if (paused)
        SaveProfileUser(true);
}

// Going to the background and then quitting raises the save twice, so handlers have to accept a
// repeat.
void GameModel::OnApplicationQuit() {
    SaveProfileUser(true);
}

}  // namespace Morvik::Spider::MVC
