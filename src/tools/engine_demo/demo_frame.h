#pragma once
// One frame of the demo on any platform: poll, hand the events to the board, draw, present.
#include "engine/platform.h"
#include "tools/engine_demo/demo_board.h"

namespace demo {

enum class FrameResult { Continue, Quit };

// Quit when the platform asks to close or Back (Escape) is pressed.
[[nodiscard]] FrameResult RunDemoFrame(engine::IPlatform& platform, DemoBoard& board);

}  // namespace demo
