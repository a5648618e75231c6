/*
 * Moves the player's state between the game model and the stored profile, in both directions. At
 * start-up LoadProfileData must run first, since it creates the ProfileService that the other
 * flows need; ParseProfileDataToModel then restores the saved game and picks the daily months.
 * From then on the model's save event leads to SaveProfileUser, which copies the model over the
 * profile and has the service write it. Values from disk are clamped or checked before play relies
 * on them, and a saved game is read into a temporary first so that a bad one cannot leave the
 * model half changed.
 */
#include "persistence/game_model_profile.h"

#include <algorithm>

#include "config/config_manager.h"
#include "engine/log.h"
#include "model/board_check.h"
#include "persistence/json_service.h"

namespace Morvik::Spider::MVC {
namespace {

using ZUserData::JsonService;

// Read from the configuration on each call, so the configuration must be loaded before a level is
// clamped.
int MaxLevelUser() {
    return Config::ConfigManager::Instance().LevelUserConfig.MaxLevelUser;
}

// Looks at the stock, the piles and the foundations, so a finished board whose cards all lie on
// foundations still counts as holding cards.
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
    // Stops at the first bad step and names it by its zero-based index. Cards run from 0 to 103
    // and piles from 0 to 9, so a step with card 104 is refused, while kDealFromStock is let
    // through as the marker of a deal.
    for (std::size_t i = 0; i < state.moveHistory.size(); ++i) {
        const Data::StepUserMove& step = state.moveHistory[i];
        const bool deal = step.IdCard == Data::StepUserMove::kDealFromStock;
        if (!deal && (step.IdCard < 0 || step.IdCard > 103))
            return "undo step " + std::to_string(i) + " names the card " +
                   std::to_string(step.IdCard);
        if (step.OldPile < 0 || step.OldPile > 9)
            return "undo step " + std::to_string(i) + " names the pile " +
                   std::to_string(step.OldPile);
        // An enum read from a file can hold a number that matches no enumerator, so both accepted
        // values are tested by name.
        if (step.ParentStatus != Data::CardStatus::Open &&
            step.ParentStatus != Data::CardStatus::Close)
            return "undo step " + std::to_string(i) + " has the card status " +
                   std::to_string(static_cast<int>(step.ParentStatus));
    }
    return std::nullopt;
}

}  // namespace

// The handler captures this, so the object must stay at its address while subscribed. The save
// result is dropped here; callers who need it call SaveProfileUser directly.
GameModelProfile::GameModelProfile(GameModel& model) : model_(model) {
    saveToken_ = model_.OnSaveProfileUser.Subscribe(
        [this](bool withDaily) { (void)SaveProfileUser(withDaily); });
}

// The model must still exist at this point, because the subscription is removed through the stored
// reference.
GameModelProfile::~GameModelProfile() {
    model_.OnSaveProfileUser.Unsubscribe(saveToken_);
}

GameModelProfile& GameModelProfile::Instance() {
    static GameModelProfile instance(GameModel::Instance());
    return instance;
}

// The instance itself is kept, so references from Instance() stay valid, but pointers from
// profileService() do not. The old token is removed before subscribing again, so one save event
// does not run the save twice.
void GameModelProfile::ResetInstance() {
    GameModelProfile& instance = Instance();
    instance.model_.OnSaveProfileUser.Unsubscribe(instance.saveToken_);
    instance.saveToken_ = instance.model_.OnSaveProfileUser.Subscribe(
        [&instance](bool withDaily) { (void)instance.SaveProfileUser(withDaily); });
    instance.profileService_.reset();
}

// Corrects level in place and logs only when it changes. With a maximum of 50, a level of 0
// becomes 1 and 73 becomes 50. The maximum must be at least 1, as std::clamp requires ordered
// bounds.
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
    // A repeated call replaces the service, so pointers taken from profileService() earlier become
    // invalid.
    profileService_ = std::make_unique<Service::ProfileService>();
    model_.IsNewUser = profileService_->Init();
    Data::ProfileData& profile = profileService_->Profile();
    if (model_.IsNewUser) {
        profile.RenewProfile();
        model_.LevelUser = 1;
        model_.ExpUser = 0;
    } else {
        // The profile's own field is corrected, not a copy, so ParseProfileDataToModel later reads
        // the repaired level and experience from the same record.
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

// Fills saved without touching the model. When a reason is returned, saved may already hold some
// parts, and the caller must ignore them.
std::optional<std::string> GameModelProfile::ReadSavedGame(const Data::ProfileData& profile,
                                                           SavedGame& saved) const {
    // Each text overwrites the keys it holds; an empty or missing text leaves its part of the
    // model alone.
    std::string why;
    if (const std::string text = profile.DeskDataJson.value_or(""); !text.empty()) {
        saved.deck = JsonService::Overwritten(text, model_.DeckData, &why);
        if (!saved.deck)
            return "the board cannot be read (" + why + ")";
    }
    if (const std::string text = profile.MyResultJson.value_or(""); !text.empty()) {
        saved.result = JsonService::Overwritten(text, model_.MyResult, &why);
        if (!saved.result)
            return "the result cannot be read (" + why + ")";
    }
    if (const std::string text = profile.GamestateJson.value_or(""); !text.empty()) {
        saved.state = JsonService::Overwritten(text, model_.gameState, &why);
        if (!saved.state)
            return "the game state cannot be read (" + why + ")";
    }
    // The checks use the board the model would end up with: the one just read, or the model's own
    // when no board text was stored. The undo history below is chosen the same way.
    const Data::DeckData& deck = saved.deck ? *saved.deck : model_.DeckData;
    // A board without cards is no game in progress: nothing to check, a new deal follows.
    if (HoldsNoCard(deck))
        return std::nullopt;
    if (std::optional<std::string> fault = Data::CheckBoard(deck))
        return "the board fails its checks (" + *fault + ")";
    if (std::optional<std::string> fault =
            CheckHistory(saved.state ? *saved.state : model_.gameState))
        return "the undo history is damaged (" + *fault + ")";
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
    // Level, experience and best result are taken over before the saved game is looked at, so they
    // survive when it is dropped.
    model_.HighestResult = profile.HighestResult;

    SavedGame saved;
    if (std::optional<std::string> fault = ReadSavedGame(profile, saved)) {
        engine::Log::Error("GameModelProfile: the saved game is dropped: " + *fault +
                           "; a new deal will start");
    } else {
        // Reached only when every part passed, so these assignments cannot mix a new board with a
        // refused history. A part without stored text keeps the model's value.
        if (saved.deck) {
            model_.DeckData = std::move(*saved.deck);
            // Called on the model's own deck, because saved.deck has been moved from by now.
            model_.InitDictCard(model_.DeckData);
        }
        if (saved.result)
            model_.MyResult = *saved.result;
        if (saved.state)
            model_.gameState = std::move(*saved.state);
    }
    // LoadProfileData clamps only a returning player's level; this covers the level of a renewed
    // profile as well.
    ClampLevel(model_.LevelUser, "the player's");
    LoadDataDailyChallenge();
}

void GameModelProfile::LoadDataDailyChallenge() {
    // A new player's month list is left as it is.
    if (!profileService_ || model_.IsNewUser)
        return;
    const Utils::DateTime now = Now();
    // Months are looked up by number alone. In January the pair is 12 and 1, in that order, so the
    // earlier month comes first in the list.
    const int previous = now.AddMonths(-1).Month();
    const int current = now.Month();
    const Data::DataChallengeYear& year = profileService_->DailyChallengeYear();
    // Cleared first, so calling this again does not list a month twice.
    model_.ListDataChallengeMonth = {};
    // A record with a month missing offers what it has; the start-up year check rebuilds it.
    for (int index : {previous, current}) {
        if (Data::DataChallengeMonthRef month = year.FindMonth(index))
            model_.ListDataChallengeMonth.push_back(std::move(month));
    }
}

bool GameModelProfile::SaveProfileUser(bool isSaveDataChallenge) {
    // While a forced delete is pending, nothing is written and the call reports success; otherwise
    // a save on pause or quit would bring the deleted profile back.
    if (model_.IsForceDeleteProfile())
        return true;
    if (!profileService_) {
        engine::Log::Warning("GameModelProfile: no profile loaded yet; nothing is saved");
        return false;
    }
    // The reference is to the service's own record, so the assignments below are what
    // ForceSaveProfile writes. A player field added to the model must be copied here and in the
    // loading code, or it is lost at the next start.
    Data::ProfileData& profile = profileService_->Profile();
    profile.Level = model_.LevelUser;
    profile.Exp = model_.ExpUser;
    profile.ListThemeSeen = model_.ListThemeSeen;
    profile.IdThemeSelected = model_.IdThemeSelected;
    profile.IdTitleSelected = model_.IdTitleSelected;
    profile.IdAvataSelected = model_.IdAvataSelected;
    profile.IsNewNotiTitle = model_.IsNewNotiTitle;
    profile.TotalTrophy = model_.TotalTrophy;
    // These three texts are the ones ReadSavedGame reads back, so their formats must stay in step
    // with it.
    profile.DeskDataJson = JsonService::ToJson(model_.DeckData);
    profile.MyResultJson = JsonService::ToJson(model_.MyResult);
    profile.GamestateJson = JsonService::ToJson(model_.gameState);
    profile.HighestResult = model_.HighestResult;

    bool saved = profileService_->ForceSaveProfile();
    // Runs even when the profile could not be written, and does not affect the result.
    model_.SaveRuleNumberOfSuit();
    if (isSaveDataChallenge)
        saved = profileService_->ForceSaveDailyChallenge() && saved;
    return saved;
}

}  // namespace Morvik::Spider::MVC
