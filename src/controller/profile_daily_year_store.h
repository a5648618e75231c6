#pragma once
// ProfileDailyYearStore: the daily-challenge year record as the profile service keeps it, in its
// enciphered file. The game installs this; tests and tools use MemoryDailyYearStore.
#include "controller/daily_year_store.h"
#include "persistence/profile_service.h"

namespace Morvik::Spider::MVC {

class ProfileDailyYearStore final : public IDailyYearStore {
  public:
    // The service must outlive the store.
    explicit ProfileDailyYearStore(Service::ProfileService& service) : service_(service) {}

    [[nodiscard]] Data::DataChallengeYear& DailyChallengeYear() override {
        return service_.DailyChallengeYear();
    }
    // Writes the record now, cancelling a pending delayed save; a failed write is logged by the
    // store and the record stays in memory for the next save.
    void SaveDailyChallengeYear() override;

  private:
    Service::ProfileService& service_;
};

}  // namespace Morvik::Spider::MVC
