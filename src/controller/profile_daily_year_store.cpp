/*
 * Serves the daily-challenge year from the loaded profile, asking service_ again on each call so
 * that a profile loaded later is picked up; the loader methods forward to GameModelProfile.
 */
#include "controller/profile_daily_year_store.h"

#include "engine/log.h"
#include "persistence/game_model_profile.h"

namespace Morvik::Spider::MVC {

std::shared_ptr<ProfileDailyYearStore> ProfileDailyYearStore::OfProfileFlows() {
    return std::make_shared<ProfileDailyYearStore>(
        [] { return GameModelProfile::Instance().profileService(); });
}

// The reference changes from beforeLoad_ to the service's record once a profile is loaded, so
// fetch it anew rather than keep it.
Data::DataChallengeYear& ProfileDailyYearStore::DailyChallengeYear() {
    Service::ProfileService* service = service_();
    return service ? service->DailyChallengeYear() : beforeLoad_;
}

void ProfileDailyYearStore::SaveDailyChallengeYear() {
    Service::ProfileService* service = service_();
    // A save without a profile, like a failed write, is only logged; the caller gets no answer.
    if (!service) {
        engine::Log::Warning("ProfileDailyYearStore: no profile loaded; the record is not saved");
        return;
    }
    if (!service->ForceSaveDailyChallenge())
        engine::Log::Warning("ProfileDailyYearStore: the daily-challenge record was not written");
}

bool GameModelProfileLoader::LoadProfileData() {
    return GameModelProfile::Instance().LoadProfileData();
}

void GameModelProfileLoader::ParseProfileDataToModel() {
    GameModelProfile::Instance().ParseProfileDataToModel();
}

}  // namespace Morvik::Spider::MVC
