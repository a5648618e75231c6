#pragma once
// ServicesDriver: runs the process-wide services from the frame loop: the remote values' fetch
// and fallback clock, the analytics sender's readiness and upload, and the profile save when
// the application goes to the background or quits. It lives in the boot scene, so it runs from
// the first frames of start-up to the end.
#include "engine/component.h"

namespace Morvik::Spider {

class ServicesDriver final : public engine::Component {
  protected:
    void OnCreated() override;
    void OnFrame() override;
    void OnPause(bool paused) override;
    void OnQuit() override;
    void OnDestroyed() override;

  private:
    bool shutDown_ = false;
    void Shutdown();
};

}  // namespace Morvik::Spider
