#pragma once
// The profile service's side of the controller's seams:
//   ProfileDailyYearStore    the daily-challenge year record as the profile service keeps it,
//                            in its enciphered file
//   GameModelProfileLoader   start-up's profile load through the model's profile flows
// The game installs these; tests and tools use MemoryDailyYearStore and no loader.
#include <functional>

#include "controller/daily_year_store.h"
#include "controller/profile_loader.h"
#include "persistence/profile_service.h"

namespace Morvik::Spider::MVC {

class ProfileDailyYearStore final : public IDailyYearStore {
  public:
    // `service` answers the profile service once the profile has been loaded, nullptr before.
    explicit ProfileDailyYearStore(std::function<Service::ProfileService*()> service)
        : service_(std::move(service)) {}
    // The service must outlive the store.
    explicit ProfileDailyYearStore(Service::ProfileService& service)
        : service_([&service] { return &service; }) {}
    // The process-wide profile flows' service.
    [[nodiscard]] static std::shared_ptr<ProfileDailyYearStore> OfProfileFlows();

    // Before the profile is loaded there is no record yet: an empty one stands in (Year 0, which
    // the start-up year check rebuilds).
    [[nodiscard]] Data::DataChallengeYear& DailyChallengeYear() override;
    // Writes the record now, cancelling a pending delayed save; a failed write is logged and the
    // record stays in memory for the next save.
    void SaveDailyChallengeYear() override;

  private:
    std::function<Service::ProfileService*()> service_;
    Data::DataChallengeYear beforeLoad_;
};

class GameModelProfileLoader final : public IProfileLoader {
  public:
    bool LoadProfileData() override;
    void ParseProfileDataToModel() override;
};

}  // namespace Morvik::Spider::MVC
