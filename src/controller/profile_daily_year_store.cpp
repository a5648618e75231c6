#include "controller/profile_daily_year_store.h"

#include "engine/log.h"

namespace Morvik::Spider::MVC {

void ProfileDailyYearStore::SaveDailyChallengeYear() {
    if (!service_.ForceSaveDailyChallenge())
        engine::Log::Warning("ProfileDailyYearStore: the daily-challenge record was not written");
}

}  // namespace Morvik::Spider::MVC
