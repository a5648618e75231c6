#pragma once
// LocalPushManagerObject: the scene component that carries the LocalPushManager and forwards
// the object's creation, enabling, first frame, frames and the application's pause and resume
// to it. A second copy destroys itself, so one manager serves the whole run.
#include <memory>

#include "engine/component.h"
#include "services/reminders/local_push_manager.h"

namespace Morvik::Spider::Services {

class LocalPushManagerObject final : public engine::Component {
  public:
    explicit LocalPushManagerObject(LocalPushManager::Clock clock = {});
    [[nodiscard]] LocalPushManager& Manager() { return *manager_; }

  protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnPause(bool paused) override;

  private:
    std::unique_ptr<LocalPushManager> manager_;
    bool duplicate_ = false;
};

}  // namespace Morvik::Spider::Services
