#pragma once
// IDailyYearStore: the holder of the daily-challenge year record. The profile service keeps it
// in its enciphered file; the controller sees only this, and tests use MemoryDailyYearStore.
#include "model/data_challenge_year.h"

namespace Morvik::Spider::MVC {

class IDailyYearStore {
  public:
    virtual ~IDailyYearStore() = default;
    // The live record (an empty one, Year 0, when nothing was stored or it was unreadable).
    [[nodiscard]] virtual Data::DataChallengeYear& DailyChallengeYear() = 0;
    // Writes the record now.
    virtual void SaveDailyChallengeYear() = 0;
};

class MemoryDailyYearStore final : public IDailyYearStore {
  public:
    [[nodiscard]] Data::DataChallengeYear& DailyChallengeYear() override { return year_; }
    void SaveDailyChallengeYear() override { ++saveCount; }
    int saveCount = 0;

  private:
    Data::DataChallengeYear year_;
};

}  // namespace Morvik::Spider::MVC
