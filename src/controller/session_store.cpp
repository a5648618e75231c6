/*
 * Ties a play session to a profile kept in a data folder. Open prepares the process-wide folder,
 * settings and cipher key, which the later profile reads and writes depend on. Services supplies
 * the collaborators the session's controller is built with, and the remaining methods act on the
 * model and profile singletons, so one stored game is in use at a time.
 */
#include "controller/session_store.h"

#include "controller/profile_daily_year_store.h"
#include "controller/resume_start.h"
#include "engine/data_folder.h"
#include "engine/settings_store.h"
#include "persistence/encryption_util.h"
#include "persistence/game_model_profile.h"

namespace Morvik::Spider::MVC {

std::optional<std::string> SessionStore::Open() {
    if (!engine::DataFolder::EnsureExists(folder_))
        return "cannot create the data folder " + folder_;
    engine::DataFolder::SetPath(folder_);
    // The first-start mark and the counters live in the settings store: without this folder's
    // own store every run would look like a new player, whose profile is renewed.
    engine::InstallSettingsInDataFolder();
    // A problem in loading the key is reported with its own text; UseKey is tried only on a key
    // that loaded without error.
    ZUserData::EncryptionUtil::ConfiguredKey key = ZUserData::EncryptionUtil::LoadConfiguredKey();
    if (!key.error.empty())
        return key.error;
    if (!ZUserData::EncryptionUtil::UseKey(key.key))
        return "the store pass phrase is not usable";
    return std::nullopt;
}

GameController::Dependencies SessionStore::Services() {
    GameController::Dependencies services;
    services.yearStore = ProfileDailyYearStore::OfProfileFlows();
    services.profileLoader = std::make_shared<GameModelProfileLoader>();
    return services;
}

void SessionStore::LoadProfile() {
    GameModelProfile::ResetInstance();
    GameController::Instance().RequestLoadLocalProfileUser();
}

bool SessionStore::ResumeIfStored(PlaySession& session) {
    if (!ResumeStart::HasStoredGame())
        return false;
    ResumeStart::Resume([&session] { ResumeStart::ShowOnHeadlessBoard(session.View()); });
    (void)session.Scheduler().RunUntilIdle();
    // Cleared only once the scheduler has run dry, so that records made by the resume's delayed
    // work go too.
    session.View().ClearRecords();
    return true;
}

bool SessionStore::Save() {
    return GameModelProfile::Instance().SaveProfileUser(true);
}

}  // namespace Morvik::Spider::MVC
