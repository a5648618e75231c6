#pragma once
// OnlineServices: the one place the game switches its online services on. Start() creates the
// cloud backup (which listens for sign-ins) and posts every level-up to the leaderboard;
// Update(now), once a frame, hands the server's answers to the main thread and runs the cloud
// backup's waits; Stop() at quit ends the request worker.
#include "engine/event.h"

namespace Morvik::Spider::Persistence {

class OnlineServices {
  public:
    static void Start();
    static void Update(double now);
    static void Stop();

  private:
    static inline engine::EventToken levelUpToken_ = 0;
};

}  // namespace Morvik::Spider::Persistence
