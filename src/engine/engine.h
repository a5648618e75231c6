#pragma once
// The frame loop.
//
// One frame, in this order:
//   1. poll the platform; advance Time (delta clamped, see time.h)
//   2. screen changes (Screen::OnChanged), pause and focus (a pause or focus loss releases
//      the pointer first, then every active component hears OnPause / OnFocus)
//   3. input: keys, then pointer events routed to the scene (input.h)
//   4. every-frame callbacks (first-frame callbacks before them)
//   5. timed sequences           6. tweens          7. delayed calls
//   8. layout (canvas scalers, then dirty layout groups)
//   9. draw list, presented by the platform
//  10. end-of-frame waits; destroyed objects are released
// Scripts therefore see the input of their frame, tweens see positions scripts set, and layout
// sees where tweens left things; what is drawn is the state at the end of the frame.
#include <memory>
#include <vector>

#include "engine/detail/scene_walker.h"
#include "engine/draw_list.h"
#include "engine/platform.h"
#include "engine/scene.h"
#include "engine/screen.h"

namespace engine {

class Engine {
  public:
    explicit Engine(IPlatform& platform);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    [[nodiscard]] Scene& GetScene() { return *scene_; }
    [[nodiscard]] IPlatform& Platform() { return platform_; }

    // Runs one frame.
    void RunFrame();
    // Runs `count` frames, each followed by the platform's wait (which is what advances the
    // headless platform's clock).
    void RunFrames(int count);
    // Runs frames until the platform asks to quit or Quit is called. In a browser this does not
    // return (see IPlatform::RunLoop).
    void Run();
    void Quit() { quit_ = true; }
    [[nodiscard]] bool QuitRequested() const { return quit_; }

    [[nodiscard]] const DrawList& LastFrame() const { return drawList_; }
    // Fills the draw list of the current state without running a frame (screenshots).
    void BuildDrawList(DrawList& out);
    void SetClearColor(Color color) { drawList_.clearColor = color; }

  private:
    void ApplyOrientation(Orientation orientation);

    IPlatform& platform_;
    std::unique_ptr<Scene> scene_;
    PlatformEvents events_;
    DrawList drawList_;
    std::vector<detail::GraphicRecord> records_;
    double lastNow_ = 0;
    bool quit_ = false;
    bool quitNotified_ = false;
    bool textInputOn_ = false;
    EventToken orientationToken_ = 0;
};

}  // namespace engine
