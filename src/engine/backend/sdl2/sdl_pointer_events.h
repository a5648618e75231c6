#pragma once
// The one pointer from SDL's mouse and finger events, shared by the desktop window and the web
// page (both run on SDL).
//
// Touches also arrive as mouse events; they are taken from the finger events only. The first
// finger down is followed until it lifts; other fingers are ignored.
#include <SDL.h>

#include <optional>

#include "engine/platform.h"

namespace engine::backend {

// Appends the pointer event `event` stands for. Returns false when it is not a mouse or finger
// event, so the caller handles it. `toPixels(x, y)` turns window coordinates into pixels.
template <typename ToPixels>
bool TranslatePointerEvent(const SDL_Event& event, std::optional<SDL_FingerID>& activeFinger,
                           const ScreenInfo& screen, const ToPixels& toPixels,
                           PlatformEvents& events) {
    auto pointer = [&](PointerEvent::Kind kind, Vec2 at) {
        events.pointer.push_back(PointerEvent{kind, at});
    };
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                return true;
            pointer(
                event.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Kind::Down
                                                  : PointerEvent::Kind::Up,
                toPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            return true;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID)
                return true;
            pointer(PointerEvent::Kind::Move, toPixels(static_cast<float>(event.motion.x),
                                                       static_cast<float>(event.motion.y)));
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            const SDL_FingerID finger = event.tfinger.fingerId;
            if (event.type == SDL_FINGERDOWN) {
                if (activeFinger)
                    return true;
                activeFinger = finger;
            } else if (activeFinger != finger) {
                return true;
            }
            PointerEvent::Kind kind = PointerEvent::Kind::Move;
            if (event.type == SDL_FINGERDOWN)
                kind = PointerEvent::Kind::Down;
            if (event.type == SDL_FINGERUP) {
                kind = PointerEvent::Kind::Up;
                activeFinger.reset();
            }
            pointer(kind, {event.tfinger.x * static_cast<float>(screen.width),
                           event.tfinger.y * static_cast<float>(screen.height)});
            return true;
        }
        default:
            return false;
    }
}

}  // namespace engine::backend
