#include "persistence/game_model_profile.h"

#include <algorithm>

#include "config/config_manager.h"
#include "engine/log.h"
#include "model/board_check.h"
#include "persistence/json_service.h"

namespace Morvik::Spider::MVC {
namespace {

using ZUserData::JsonService;

int MaxLevelUser() {
    return Config::ConfigManager::Instance().LevelUserConfig.MaxLevelUser;
}

bool HoldsNoCard(const Data::DeckData& deck) {
    if (!deck.CardStock.ListCardInStock.empty())
        return false;
    for (const Data::PileData& pile : deck.ListPile) {
        if (!pile.ListCardInPile.empty())
            return false;
    }
    for (const Data::Foundation& foundation : deck.ListFoundation) {
        if (!foundation.ListCard.empty())
            return false;
    }
    return true;
}

// A step that names a card or a pile outside the board would send undo off the board.
std::optional<std::string> CheckHistory(const GameState& state) {
    for (std::size_t i = 0; i < state.moveHistory.size(); ++i) {
        const Data::StepUserMove& step = state.moveHistory[i];
        const bool deal = step.IdCard == Data::StepUserMove::kDealFromStock;
        if (!deal && (step.IdCard < 0 || step.IdCard > 103))
            return "undo step " + std::to_string(i) + " names the card " +
                   std::to_string(step.IdCard);
        if (step.OldPile < 0 || step.OldPile > 9)
            return "undo step " + std::to_string(i) + " names the pile " +
                   std::to_string(step.OldPile);
        if (step.ParentStatus != Data::CardStatus::Open &&
            step.ParentStatus != Data::CardStatus::Close)
            return "undo step " + std::to_string(i) + " has the card status " +
                   std::to_string(static_cast<int>(step.ParentStatus));
    }
    return std::nullopt;
}

}  // namespace

GameModelProfile::GameModelProfile(GameModel& model) : model_(model) {
    saveToken_ = model_.OnSaveProfileUser.Subscribe(
        [this](bool withDaily) { (void)SaveProfileUser(withDaily); });
}

GameModelProfile::~GameModelProfile() {
    model_.OnSaveProfileUser.Unsubscribe(saveToken_);
}

GameModelProfile& GameModelProfile::Instance() {
    static GameModelProfile instance(GameModel::Instance());
    return instance;
}

void GameModelProfile::ClampLevel(int& level, const char* where) const {
    const int maxLevel = MaxLevelUser();
    if (level >= 1 && level <= maxLevel)
        return;
    const int clamped = std::clamp(level, 1, maxLevel);
    engine::Log::Warning(std::string("GameModelProfile: ") + where + " level " +
                         std::to_string(level) + " is outside 1.." + std::to_string(maxLevel) +
                         "; it becomes " + std::to_string(clamped));
    level = clamped;
}

bool GameModelProfile::LoadProfileData() {
    profileService_ = std::make_unique<Service::ProfileService>();
    model_.IsNewUser = profileService_->Init();
    Data::ProfileData& profile = profileService_->Profile();
    if (model_.IsNewUser) {
        profile.RenewProfile();
        model_.LevelUser = 1;
        model_.ExpUser = 0;
    } else {
        ClampLevel(profile.Level, "the stored");
        if (profile.Exp < 0) {
            engine::Log::Warning("GameModelProfile: negative stored experience becomes 0");
            profile.Exp = 0;
        }
        model_.LevelUser = profile.Level;
        model_.ExpUser = profile.Exp;
    }
    model_.IdThemeSelected = profile.IdThemeSelected;
    model_.ListThemeSeen = profile.ListThemeSeen;
    model_.IdTitleSelected = profile.IdTitleSelected;
    model_.IdAvataSelected = profile.IdAvataSelected;
    model_.IsNewNotiTitle = profile.IsNewNotiTitle;
    // The model keeps its own copy of the trophy count; it goes back with every save.
    model_.TotalTrophy = profile.TotalTrophy;
    return model_.IsNewUser;
}

std::optional<std::string> GameModelProfile::ReadSavedGame(const Data::ProfileData& profile,
                                                           Data::DeckData& deck,
                                                           Data::ResultData& result,
                                                           GameState& state) const {
    std::string why;
    std::optional<Data::DeckData> readDeck =
        JsonService::Overwritten(profile.DeskDataJson.value_or(""), model_.DeckData, &why);
    if (!readDeck)
        return "the board cannot be read (" + why + ")";
    std::optional<Data::ResultData> readResult =
        JsonService::Overwritten(profile.MyResultJson.value_or(""), model_.MyResult, &why);
    if (!readResult)
        return "the result cannot be read (" + why + ")";
    std::optional<GameState> readState =
        JsonService::Overwritten(profile.GamestateJson.value_or(""), model_.gameState, &why);
    if (!readState)
        return "the game state cannot be read (" + why + ")";
    // A board without cards is no game in progress: nothing to check, a new deal follows.
    if (!HoldsNoCard(*readDeck)) {
        if (std::optional<std::string> fault = Data::CheckBoard(*readDeck))
            return "the board fails its checks (" + *fault + ")";
        if (std::optional<std::string> fault = CheckHistory(*readState))
            return "the undo history is damaged (" + *fault + ")";
    }
    deck = std::move(*readDeck);
    result = *readResult;
    state = std::move(*readState);
    return std::nullopt;
}

void GameModelProfile::ParseProfileDataToModel() {
    if (!profileService_) {
        engine::Log::Error("GameModelProfile: ParseProfileDataToModel before LoadProfileData");
        return;
    }
    Data::ProfileData& profile = profileService_->Profile();
    model_.LevelUser = profile.Level;
    model_.ExpUser = profile.Exp;
    model_.HighestResult = profile.HighestResult;

    Data::DeckData deck;
    Data::ResultData result;
    GameState state;
    if (std::optional<std::string> fault = ReadSavedGame(profile, deck, result, state)) {
        engine::Log::Error("GameModelProfile: the saved game is dropped: " + *fault +
                           "; a new deal will start");
    } else {
        model_.DeckData = std::move(deck);
        model_.MyResult = result;
        model_.gameState = std::move(state);
        model_.InitDictCard(model_.DeckData);
    }
    ClampLevel(model_.LevelUser, "the player's");
    LoadDataDailyChallenge();
}

void GameModelProfile::LoadDataDailyChallenge() {
    if (!profileService_ || model_.IsNewUser)
        return;
    const Utils::DateTime now = Now();
    const int previous = now.AddMonths(-1).Month();
    const int current = now.Month();
    const Data::DataChallengeYear& year = profileService_->DailyChallengeYear();
    model_.ListDataChallengeMonth = {};
    // A record with a month missing offers what it has; the start-up year check rebuilds it.
    for (int index : {previous, current}) {
        if (Data::DataChallengeMonthRef month = year.FindMonth(index))
            model_.ListDataChallengeMonth.push_back(std::move(month));
    }
}

bool GameModelProfile::SaveProfileUser(bool isSaveDataChallenge) {
    if (model_.IsForceDeleteProfile())
        return true;
    if (!profileService_) {
        engine::Log::Warning("GameModelProfile: no profile loaded yet; nothing is saved");
        return false;
    }
    Data::ProfileData& profile = profileService_->Profile();
    profile.Level = model_.LevelUser;
    profile.Exp = model_.ExpUser;
    profile.ListThemeSeen = model_.ListThemeSeen;
    profile.IdThemeSelected = model_.IdThemeSelected;
    profile.IdTitleSelected = model_.IdTitleSelected;
    profile.IdAvataSelected = model_.IdAvataSelected;
    profile.IsNewNotiTitle = model_.IsNewNotiTitle;
    profile.TotalTrophy = model_.TotalTrophy;
    profile.DeskDataJson = JsonService::ToJson(model_.DeckData);
    profile.MyResultJson = JsonService::ToJson(model_.MyResult);
    profile.GamestateJson = JsonService::ToJson(model_.gameState);
    profile.HighestResult = model_.HighestResult;

    bool saved = profileService_->ForceSaveProfile();
    model_.SaveRuleNumberOfSuit();
    if (isSaveDataChallenge)
        saved = profileService_->ForceSaveDailyChallenge() && saved;
    return saved;
}

}  // namespace Morvik::Spider::MVC
