#pragma once
// Pointer and key input, routed to scene objects.
//
//   PointerData        what a handler is told: positions (screen and world), delta, the pressed
//                      object, whether a drag is on
//   handler interfaces IPointerDownHandler, IPointerUpHandler, IPointerClickHandler,
//                      IPointerEnterHandler, IPointerExitHandler, IBeginDragHandler,
//                      IDragHandler, IEndDragHandler, IDropHandler (a component implements the
//                      ones it wants)
//   Input              queries (pointer held, keys this frame, back), Raycast, and the routing
//                      the frame loop feeds
//
// Routing rules:
// - The pointer lands on the topmost hit-testable graphic in drawing order; an event goes to
//   the nearest object, from that graphic's object upwards, with a handler for it.
// - Opacity groups gate it: a group that does not block input lets the pointer pass through its
//   graphics; in a non-interactable group the pointer is caught but no handler in it is told.
// - Up and end-of-drag always go to the objects that got the down and the drag start, even if
//   their hit test was turned off meanwhile. A click is an up on the object that got the down.
// - A drag starts once the pointer has moved `DragThreshold` pixels from where it went down. If
//   the drag goes to another object than the press, the press gets its up at once and no click;
//   if it goes to the same object, the click still comes at the end (PointerData::dragging says
//   it was a drag).
// - An application pause or a focus loss releases the pointer: up and end-of-drag, no click,
//   no drop.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/math.h"
#include "engine/platform.h"
#include "engine/ref.h"

namespace engine {

class Scene;
class SceneObject;

struct PointerData {
    Vec2 position;       // screen pixels, y down
    Vec2 delta;          // since the previous pointer event
    Vec2 pressPosition;  // where it went down
    Vec3 world;          // `position` in world units (main camera)
    Ref<SceneObject> pressed;
    Ref<SceneObject> hovered;  // the object under the pointer (null when none)
    bool dragging = false;
};

class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerData& data) = 0;
};
class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerData& data) = 0;
};
class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerData& data) = 0;
};
class IPointerEnterHandler {
  public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerData& data) = 0;
};
class IPointerExitHandler {
  public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerData& data) = 0;
};
class IBeginDragHandler {
  public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerData& data) = 0;
};
class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerData& data) = 0;
};
class IEndDragHandler {
  public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerData& data) = 0;
};
class IDropHandler {
  public:
    virtual ~IDropHandler() = default;
    virtual void OnDrop(const PointerData& data) = 0;
};

class Input {
  public:
    explicit Input(Scene& scene) : scene_(scene) {}

    // --- queries ---
    [[nodiscard]] bool PointerHeld() const { return held_; }
    [[nodiscard]] Vec2 PointerPosition() const { return data_.position; }
    [[nodiscard]] bool PointerDownThisFrame() const { return downThisFrame_; }
    [[nodiscard]] bool PointerUpThisFrame() const { return upThisFrame_; }
    // Any key or a pointer press this frame.
    [[nodiscard]] bool AnyKeyDown() const { return anyKeyDown_ || downThisFrame_; }
    [[nodiscard]] bool KeyDown(Key key) const { return keysDown_[static_cast<int>(key)]; }
    // Escape on the desktop, the back button on Android.
    [[nodiscard]] bool BackPressed() const { return KeyDown(Key::Back); }
    // What was typed this frame (UTF-8), for the text field that has the focus.
    [[nodiscard]] const std::string& TypedText() const { return typed_; }
    // A text field has the focus: the engine asks the platform for typed text meanwhile.
    [[nodiscard]] bool TextEntryActive() const { return textEntry_; }
    void SetTextEntryActive(bool on) { textEntry_ = on; }
    [[nodiscard]] float DragThreshold() const { return dragThreshold_; }
    void SetDragThreshold(float pixels) { dragThreshold_ = pixels; }

    // The object of the topmost graphic that takes the pointer at `screen`, or null.
    [[nodiscard]] SceneObject* Raycast(Vec2 screen) const;
    // Every such object, topmost first.
    [[nodiscard]] std::vector<SceneObject*> RaycastAll(Vec2 screen) const;

    // Raised for every key that goes down (before scripts run).
    Event<Key> OnKeyDown;

    // --- frame loop ---
    void BeginFrame();
    void HandlePointer(const PointerEvent& event);
    void HandleKey(const KeyEvent& event);
    void HandleText(const std::string& text) { typed_ += text; }
    // Pause or focus loss.
    void ReleasePointer();

  private:
    struct Hit {
        SceneObject* object = nullptr;
        bool interactable = false;
    };
    [[nodiscard]] Hit HitAt(Vec2 screen) const;
    void PointerDown(Vec2 position);
    void PointerMove(Vec2 position);
    void PointerUp(Vec2 position);
    void UpdateHover(SceneObject* now);
    void SetPosition(Vec2 position);

    Scene& scene_;
    PointerData data_;
    Ref<SceneObject> pressHandler_;  // got the down (or will get the click)
    Ref<SceneObject> dragHandler_;
    Ref<SceneObject> hover_;
    bool held_ = false;
    bool clickEligible_ = false;
    bool downThisFrame_ = false;
    bool upThisFrame_ = false;
    bool anyKeyDown_ = false;
    std::array<bool, static_cast<int>(Key::Other) + 1> keysDown_{};
    std::string typed_;
    bool textEntry_ = false;
    float dragThreshold_ = 10;
};

}  // namespace engine
