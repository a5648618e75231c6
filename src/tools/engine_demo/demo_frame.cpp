/*
 * Drives one frame in a fixed order: poll, leave at once on quit or Back, apply screen and focus
 * changes, replay the pointer events, then update, draw and present.
 */
#include "tools/engine_demo/demo_frame.h"

namespace demo {

FrameResult RunDemoFrame(engine::IPlatform& platform, DemoBoard& board) {
    engine::PlatformEvents events;
    platform.Poll(events);
    if (events.quitRequested)
        return FrameResult::Quit;
    for (const engine::KeyEvent& key : events.keys) {
        if (key.down && key.key == engine::Key::Back)
            return FrameResult::Quit;
    }
    if (events.screenChanged)
        board.OnScreenChanged(*events.screenChanged);
    // A pause or a lost focus ends a drag the way lifting the finger would.
    if ((events.paused && *events.paused) || (events.focused && !*events.focused)) {
        board.CancelPointer(platform.Now());
    }
    // One timestamp serves the pointer events and the update, so both work from the same time.
    const double now = platform.Now();
    for (const engine::PointerEvent& pointer : events.pointer)
        board.OnPointer(pointer, now);
    board.Update(now);
    engine::DrawList list;
    board.Draw(list);
    platform.Present(list);
    return FrameResult::Continue;
}

}  // namespace demo
