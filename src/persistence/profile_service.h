#pragma once
// ProfileService: owns the two record stores of the game (the player profile and the
// daily-challenge year record) and their delayed saver, and tells whether this start is the
// first one on the device.
//
// Construction needs the store pass phrase: without a usable one the process stops with a clear
// message (EncryptionUtil::RequireKey), since nothing it saved could be read back.
#include "engine/ref.h"
#include "model/data_challenge_year.h"
#include "persistence/delay_saver.h"
#include "persistence/delay_saver_object.h"
#include "persistence/local_persistent_service.h"
#include "persistence/profile_data.h"

namespace Morvik::Spider::Service {

class ProfileService {
  public:
    static constexpr const char* KEY_FIRSTINIT = "KEY_FIRST_INIT";

    static constexpr const char* kDelaySaverObjectName = "ZDelaySaver_ProfileData";

    // Builds the delayed saver and both stores on the files of the data folder and loads both
    // records (a missing or damaged file gives a fresh record; see LocalPersistentService).
    // With a scene, the saver gets the object "ZDelaySaver_ProfileData", which runs it each
    // frame and at pause and quit. The delay counts game time unless a clock is given.
    explicit ProfileService(ZUserData::DelaySaver::Clock clock = {});
    ~ProfileService();
    ProfileService(const ProfileService&) = delete;
    ProfileService& operator=(const ProfileService&) = delete;

    // Takes the loaded records; true on the first start on this device (and marks it). A
    // profile that was read from disk is never a first start.
    [[nodiscard]] bool Init();

    // Each cancels a pending delayed save and writes now; false when a write failed (logged;
    // the records in memory and the files on disk are unchanged).
    [[nodiscard]] bool ForceSave();  // the profile, then the daily-challenge record
    [[nodiscard]] bool ForceSaveProfile();
    [[nodiscard]] bool ForceSaveDailyChallenge();
    // Arms the delayed save (DelaySaver::DelayInSeconds from now).
    void Save();

    // Rebuilds the year record for the calendar year (twelve months, no day solved); not saved.
    void CreateDataChallenge();
    void CreateDataChallenge(int year);

    [[nodiscard]] Data::ProfileData& Profile() { return localPersistentService.Get(); }
    [[nodiscard]] Data::DataChallengeYear& DailyChallengeYear() {
        return localPersistentDailyChallengeService.Get();
    }
    [[nodiscard]] ZUserData::DelaySaver& DelaySaver() { return delaySaver; }
    // Where each record came from at construction.
    [[nodiscard]] ZUserData::LoadSource ProfileSource() const { return profileSource_; }
    [[nodiscard]] ZUserData::LoadSource DailyChallengeSource() const { return dailySource_; }

  private:
    ZUserData::LocalPersistentService<Data::ProfileData> localPersistentService;
    ZUserData::LocalPersistentService<Data::DataChallengeYear> localPersistentDailyChallengeService;
    ZUserData::DelaySaver delaySaver;
    engine::Ref<ZUserData::DelaySaverObject> delaySaverObject_;
    ZUserData::LoadSource profileSource_;
    ZUserData::LoadSource dailySource_;
};

}  // namespace Morvik::Spider::Service
