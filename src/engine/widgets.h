#pragma once
// The platform's stock controls, on which the game's own controls are built.
//
//   Clickable      relays down / up / click / enter / exit of the pointer as events
//   Toggle         a two-state switch flipped by a click; shows one of two objects
//   ScrollView     a viewport that clips a content object and lets the pointer drag it, with
//                  inertia after a flick
//   PagedScroller  horizontal pages one viewport wide: current page, go to page, previous and
//                  next arrows, swipe, scrolling on or off, pages added at run time, and a
//                  settled-on-page event that fires even when told to go to the page it is on
//
// They receive the pointer through a graphic on their object or under it (input.h), so a
// control needs some hit-testable graphic: an image, even a fully transparent one.
#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/input.h"
#include "engine/ref.h"
#include "engine/tween.h"

namespace engine {

class SceneObject;

class Clickable : public Component,
                  public IPointerDownHandler,
                  public IPointerUpHandler,
                  public IPointerClickHandler,
                  public IPointerEnterHandler,
                  public IPointerExitHandler {
  public:
    // A non-interactable relay passes nothing on (the pointer is still caught).
    [[nodiscard]] bool Interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }

    Event<const PointerData&> OnDown, OnUp, OnClick, OnEnter, OnExit;

    void OnPointerDown(const PointerData& d) override {
        if (interactable_)
            OnDown.Raise(d);
    }
    void OnPointerUp(const PointerData& d) override {
        if (interactable_)
            OnUp.Raise(d);
    }
    void OnPointerClick(const PointerData& d) override {
        if (interactable_)
            OnClick.Raise(d);
    }
    void OnPointerEnter(const PointerData& d) override {
        if (interactable_)
            OnEnter.Raise(d);
    }
    void OnPointerExit(const PointerData& d) override {
        if (interactable_)
            OnExit.Raise(d);
    }

  private:
    bool interactable_ = true;
};

class Toggle : public Component, public IPointerClickHandler {
  public:
    [[nodiscard]] bool IsOn() const { return on_; }
    // Raises OnValueChanged when the state changes and `notify` is set.
    void SetIsOn(bool on, bool notify = true);
    [[nodiscard]] bool Interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    // Objects shown while on and while off (either may be null).
    void SetStateObjects(SceneObject* onObject, SceneObject* offObject);

    Event<bool> OnValueChanged;

    void OnPointerClick(const PointerData&) override {
        if (interactable_)
            SetIsOn(!on_);
    }

  protected:
    void OnCreated() override { ShowState(); }

  private:
    void ShowState();
    bool on_ = false;
    bool interactable_ = true;
    Ref<SceneObject> onObject_, offObject_;
};

class ScrollView : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
  public:
    // The content is moved by its anchored position; it should be a child of this object.
    void SetContent(SceneObject& content);
    [[nodiscard]] SceneObject* Content() const { return content_.Get(); }
    void SetDirections(bool horizontal, bool vertical) {
        horizontal_ = horizontal;
        vertical_ = vertical;
    }
    void SetEnabledScrolling(bool on) { scrolling_ = on; }
    [[nodiscard]] bool ScrollingEnabled() const { return scrolling_; }
    // 0..1 along each axis: 0 is the left / top end, 1 the right / bottom end.
    [[nodiscard]] Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    [[nodiscard]] bool IsDragging() const { return dragging_; }

    Event<Vec2> OnScrolled;

    void OnBeginDrag(const PointerData& d) override;
    void OnDrag(const PointerData& d) override;
    void OnEndDrag(const PointerData& d) override;

    // Whether the content glides on after a flick, slowing down (`rate` of the speed kept per
    // second, 0.135 by default).
    void SetInertia(bool on, float rate = 0.135f) {
        inertia_ = on;
        decelerationRate_ = rate;
    }
    [[nodiscard]] Vec2 Velocity() const { return velocity_; }

  protected:
    void OnCreated() override;
    void OnFrame() override;
    void OnDisabled() override { velocity_ = {0, 0}; }
    // Moves the content by a local step, kept inside its limits.
    void ScrollBy(Vec2 step);
    // How far the content may travel, as min and max anchored positions.
    void Limits(Vec2& min, Vec2& max) const;
    // Screen pixels to this object's local units (y up).
    [[nodiscard]] Vec2 ToLocalDelta(Vec2 screenDelta) const;
    Ref<SceneObject> content_;
    bool horizontal_ = false;
    bool vertical_ = true;
    bool scrolling_ = true;
    bool dragging_ = false;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;
    Vec2 velocity_{0, 0};  // local units per second
};

class PagedScroller : public Component,
                      public IBeginDragHandler,
                      public IDragHandler,
                      public IEndDragHandler {
  public:
    // The content object holds the pages as children; each is made one viewport wide.
    void SetContent(SceneObject& content);
    // Appends a page (re-parented under the content) and returns its index.
    int AddPage(SceneObject& page);
    [[nodiscard]] int PageCount() const;
    [[nodiscard]] int CurrentPage() const { return current_; }
    // Moves to the page (clamped); OnPageSettled fires once it is there, also when it already
    // was. Without animation it is there at once and the event fires before this returns.
    void GoToPage(int page, bool animated = true);
    void NextPage() { GoToPage(current_ + 1); }
    void PreviousPage() { GoToPage(current_ - 1); }
    // Arrow controls: clicking them turns one page; each is hidden at its end.
    void SetArrows(Clickable* previous, Clickable* next);
    void SetScrollingEnabled(bool on) { scrolling_ = on; }
    [[nodiscard]] bool ScrollingEnabled() const { return scrolling_; }
    // How far, as a fraction of the page width, a drag must go to turn the page.
    void SetSwipeFraction(float fraction) { swipeFraction_ = fraction; }
    void SetSettleDuration(float seconds) { settleSeconds_ = seconds; }
    [[nodiscard]] bool IsSettling() const { return settle_.IsActive(); }

    Event<int> OnPageSettled;
    // Raised as soon as a page change begins (with the new page).
    Event<int> OnPageChanging;

    void OnBeginDrag(const PointerData& d) override;
    void OnDrag(const PointerData& d) override;
    void OnEndDrag(const PointerData& d) override;

  protected:
    void OnCreated() override;
    void OnDisabled() override;
    // Follows a change of the viewport's width (a screen rotation) by re-placing the pages.
    void OnFrame() override;

  private:
    [[nodiscard]] float PageWidth() const;
    void PlacePages();
    void UpdateArrows();
    [[nodiscard]] float ToLocalX(float screenDx) const;

    Ref<SceneObject> content_;
    Ref<Clickable> previousArrow_, nextArrow_;
    TweenHandle settle_;
    int current_ = 0;
    bool scrolling_ = true;
    bool dragging_ = false;
    float dragStartX_ = 0;
    float dragDistance_ = 0;
    float velocity_ = 0;  // local units per second, smoothed
    float swipeFraction_ = 0.2f;
    float settleSeconds_ = 0.25f;
    float placedWidth_ = -1;
};

}  // namespace engine
