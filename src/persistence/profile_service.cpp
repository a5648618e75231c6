#include "persistence/profile_service.h"

#include "config/file_paths.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/settings_store.h"
#include "engine/time.h"
#include "model/date_time.h"

namespace Morvik::Spider::Service {

using Utils::FilePaths;

ProfileService::ProfileService(ZUserData::DelaySaver::Clock clock)
    : localPersistentService(FilePaths::Profile(), true, FilePaths::Profile_backup()),
      localPersistentDailyChallengeService(FilePaths::DailyChallenge(), true,
                                           FilePaths::DailyChallenge_backup()),
      delaySaver(clock ? std::move(clock) : [] { return engine::Time::SinceStart(); }) {
    delaySaver.ForceSave = [this] { (void)ForceSave(); };
    if (engine::Scene* scene = engine::Scene::Current()) {
        engine::SceneObject& object = scene->CreateObject(kDelaySaverObjectName);
        delaySaverObject_ = object.AddComponent<ZUserData::DelaySaverObject>(delaySaver)
                                .Handle<ZUserData::DelaySaverObject>();
    }
    ZUserData::EncryptionUtil::RequireKey();
    profileSource_ = localPersistentService.Load();
    dailySource_ = localPersistentDailyChallengeService.Load();
}

ProfileService::~ProfileService() {
    // The object refers to this service's saver.
    if (ZUserData::DelaySaverObject* object = delaySaverObject_.Get())
        object->GetScene().Destroy(object->Object());
}

bool ProfileService::Init() {
    if (engine::Settings().GetInt(KEY_FIRSTINIT, 0) != 0)
        return false;
    // The settings store commits every write at once, so the mark is durable here.
    engine::Settings().SetInt(KEY_FIRSTINIT, 1);
    // A profile read from disk belongs to a returning player even when the mark is gone (a
    // settings store that was damaged and started afresh): treating the player as new would
    // wipe the level, trophies and saved game at the next save.
    if (profileSource_ == ZUserData::LoadSource::MainFile ||
        profileSource_ == ZUserData::LoadSource::Backup) {
        engine::Log::Warning(std::string("ProfileService: ") + KEY_FIRSTINIT +
                             " was missing but a profile exists; the player is kept");
        return false;
    }
    return true;
}

bool ProfileService::ForceSave() {
    delaySaver.CancelCurrentDelaySaveIfAny();
    const bool profileSaved = localPersistentService.Save();
    const bool dailySaved = localPersistentDailyChallengeService.Save();
    return profileSaved && dailySaved;
}

bool ProfileService::ForceSaveProfile() {
    delaySaver.CancelCurrentDelaySaveIfAny();
    return localPersistentService.Save();
}

bool ProfileService::ForceSaveDailyChallenge() {
    delaySaver.CancelCurrentDelaySaveIfAny();
    return localPersistentDailyChallengeService.Save();
}

void ProfileService::Save() {
    delaySaver.DelaySave();
}

void ProfileService::CreateDataChallenge() {
    CreateDataChallenge(Utils::DateTime::Now().Year());
}

void ProfileService::CreateDataChallenge(int year) {
    DailyChallengeYear() = Data::DataChallengeYear::Build(year);
}

}  // namespace Morvik::Spider::Service
