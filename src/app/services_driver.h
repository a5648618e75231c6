#pragma once
// ServicesDriver: runs the process-wide services from the frame loop: the remote values' fetch
// and fallback clock, the analytics sender's readiness and upload, the online services (sign-in,
// leaderboard, cloud backup: switched on at creation, their answers handed over every frame,
// stopped at quit), and the profile save when the application goes to the background or quits.
// It lives in the boot scene, so it runs from the first frames of start-up to the end.
//
// It also connects the online services to the game: sign-in and cloud-profile events go on to
// the global event hub, the services' notices open the notice popup, and leaderboard pages open
// the leaderboard popup. With no services address set (the default) none of this sends anything.
#include "engine/component.h"
#include "engine/event.h"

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
    void ConnectOnlineServices();
    void DisconnectOnlineServices();
    void Shutdown();

    engine::EventToken loginToken_ = 0, profileToken_ = 0, noticeToken_ = 0;
    engine::EventToken pageToken_ = 0, loadingToken_ = 0, failedToken_ = 0;
};

}  // namespace Morvik::Spider
