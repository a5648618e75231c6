/*
 * Hands the scene's callbacks to its own LocalPushManager, with times taken from the engine's time
 * since start, and asks the scene to destroy it when another manager is already in charge.
 */
#include "services/reminders/local_push_manager_object.h"

#include "engine/scene.h"
#include "engine/time.h"

namespace Morvik::Spider::Services {

LocalPushManagerObject::LocalPushManagerObject(LocalPushManager::Clock clock)
    : manager_(std::make_unique<LocalPushManager>(std::move(clock))) {}

void LocalPushManagerObject::OnCreated() {
    if (!manager_->OnCreated()) {
        duplicate_ = true;
        GetScene().Destroy(*this);
        return;
    }
    manager_->LoadAuthoredTexts();
}

void LocalPushManagerObject::OnEnabled() {
    if (!duplicate_)
        manager_->OnEnabled();
}

void LocalPushManagerObject::OnDisabled() {
    // The received callback is shared through LocalNotification, so a duplicate forwarding this
    // would switch it off for the manager in charge.
    if (!duplicate_)
        manager_->OnDisabled();
}

void LocalPushManagerObject::OnFirstFrame() {
    manager_->OnFirstFrame(engine::Time::SinceStart());
}

void LocalPushManagerObject::OnFrame() {
    manager_->Update(engine::Time::SinceStart());
}

void LocalPushManagerObject::OnPause(bool paused) {
    manager_->OnApplicationPause(paused);
}

}  // namespace Morvik::Spider::Services
