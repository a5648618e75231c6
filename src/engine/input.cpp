/*
 * Turns key and pointer events into calls on scene components. Each pointer event updates the
 * shared data_, finds the front-most graphic under the pointer and sends to that object or its
 * nearest ancestor with a matching handler. A press records its press and drag objects, which
 * later moves and the release act on, and hover is kept up to date along the way. BeginFrame
 * clears the per-frame flags, so it has to run before the frame's events are handed in.
 */
#include "engine/input.h"

#include <algorithm>

#include "engine/camera.h"
#include "engine/detail/scene_walker.h"
#include "engine/graphics.h"
#include "engine/scene.h"

namespace engine {

namespace {

// The nearest object from `start` upwards with a live component implementing H.
template <typename H>
SceneObject* FindHandler(SceneObject* start) {
    // The search includes start itself, so a hit on an icon inside a button finds the button's
    // handler. A null start gives null.
    for (SceneObject* o = start; o; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            if (c->IsActiveAndEnabled() && dynamic_cast<H*>(c.get()))
                return o;
        }
    }
    return nullptr;
}

// Tells every live component of `object` implementing H.
template <typename H, typename F>
void Send(SceneObject* object, F&& call) {
    if (!object || object->IsDestroyed())
        return;
    // Handlers are collected before the first call, so one that adds a component to the object
    // does not disturb the loop over Components().
    std::vector<H*> handlers;
    for (const auto& c : object->Components()) {
        if (!c->IsActiveAndEnabled())
            continue;
        if (auto* h = dynamic_cast<H*>(c.get()))
            handlers.push_back(h);
    }
    for (H* h : handlers)
        call(*h);
}

// Ordered from the object up to the root, and empty for null. UpdateHover depends on this order.
std::vector<SceneObject*> Chain(SceneObject* o) {
    std::vector<SceneObject*> chain;
    for (; o; o = o->Parent())
        chain.push_back(o);
    return chain;
}

}  // namespace

// Later records are drawn on top, so the walk runs backwards and the first hit wins. A
// non-interactable hit is still returned with its flag: it hides what lies behind it, and callers
// then treat it as no target.
Input::Hit Input::HitAt(Vec2 screen) const {
    std::vector<detail::GraphicRecord> records;
    detail::WalkScene(scene_, records);
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        if (!it->blocksInput || !it->graphic->HitTestable())
            continue;
        if (detail::HitsRecord(*it, screen))
            return {it->object, it->interactable};
    }
    return {};
}

SceneObject* Input::Raycast(Vec2 screen) const {
    const Hit hit = HitAt(screen);
    return hit.interactable ? hit.object : nullptr;
}

std::vector<SceneObject*> Input::RaycastAll(Vec2 screen) const {
    std::vector<detail::GraphicRecord> records;
    detail::WalkScene(scene_, records);
    std::vector<SceneObject*> hits;
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        if (!it->blocksInput || !it->graphic->HitTestable())
            continue;
        // An object with several graphics is listed once, at its front-most hit. Unlike Raycast,
        // this keeps non-interactable objects.
        if (detail::HitsRecord(*it, screen) &&
            std::find(hits.begin(), hits.end(), it->object) == hits.end()) {
            hits.push_back(it->object);
        }
    }
    return hits;
}

// held_ and data_ are left alone because a press can last for many frames.
void Input::BeginFrame() {
    downThisFrame_ = false;
    upThisFrame_ = false;
    anyKeyDown_ = false;
    keysDown_.fill(false);
    typed_.clear();
}

void Input::HandleKey(const KeyEvent& event) {
    if (!event.down)
        return;
    // The flags are set before the event is raised, so subscribers already see the key as down.
    anyKeyDown_ = true;
    keysDown_[static_cast<int>(event.key)] = true;
    OnKeyDown.Raise(event.key);
}

void Input::HandlePointer(const PointerEvent& event) {
    switch (event.kind) {
        case PointerEvent::Kind::Down:
            PointerDown(event.position);
            break;
        case PointerEvent::Kind::Move:
            PointerMove(event.position);
            break;
        case PointerEvent::Kind::Up:
            PointerUp(event.position);
            break;
    }
}

void Input::SetPosition(Vec2 position) {
    // The delta needs the old position, so it comes first: from (10, 10) to (14, 7) it is (4, -3).
    data_.delta = position - data_.position;
    data_.position = position;
    data_.world = scene_.MainCamera().ScreenToWorld(position);
}

void Input::UpdateHover(SceneObject* now) {
    SceneObject* before = hover_.Get();
    if (before == now)
        return;
    const auto oldChain = Chain(before);
    const auto newChain = Chain(now);
    // Updated before any handler is called, so exit and enter handlers both see the new hovered
    // object.
    hover_ = now ? now->Handle() : Ref<SceneObject>{};
    data_.hovered = hover_;
    // Exits run from the innermost object upwards and stop at the first ancestor both chains
    // share. Moving between two buttons of one panel exits the first and enters the second; the
    // panel gets neither call.
    for (SceneObject* o : oldChain) {
        if (std::find(newChain.begin(), newChain.end(), o) != newChain.end())
            break;
        Send<IPointerExitHandler>(o, [&](auto& h) { h.OnPointerExit(data_); });
    }
    // Enters run the other way, outermost first, skipping the shared ancestors.
    for (auto it = newChain.rbegin(); it != newChain.rend(); ++it) {
        if (std::find(oldChain.begin(), oldChain.end(), *it) != oldChain.end())
            continue;
        Send<IPointerEnterHandler>(*it, [&](auto& h) { h.OnPointerEnter(data_); });
    }
}

void Input::PointerDown(Vec2 position) {
    if (held_)
        PointerUp(data_.position);  // a lost up: close the previous press first
    SetPosition(position);
    // The jump to where a new press lands is not a movement.
    data_.delta = {0, 0};
    held_ = true;
    downThisFrame_ = true;
    data_.pressPosition = position;
    data_.dragging = false;
    const Hit hit = HitAt(position);
    SceneObject* target = hit.interactable ? hit.object : nullptr;
    UpdateHover(target);
    // An object that handles only clicks must be recorded too, since PointerUp compares the click
    // target with the press object.
    SceneObject* press = FindHandler<IPointerDownHandler>(target);
    if (!press)
        press = FindHandler<IPointerClickHandler>(target);
    pressHandler_ = press ? press->Handle() : Ref<SceneObject>{};
    SceneObject* drag = FindHandler<IDragHandler>(target);
    if (!drag)
        drag = FindHandler<IBeginDragHandler>(target);
    dragHandler_ = drag ? drag->Handle() : Ref<SceneObject>{};
    clickEligible_ = press != nullptr;
    data_.pressed = pressHandler_;
    Send<IPointerDownHandler>(press, [&](auto& h) { h.OnPointerDown(data_); });
}

void Input::PointerMove(Vec2 position) {
    SetPosition(position);
    const Hit hit = HitAt(position);
    UpdateHover(hit.interactable ? hit.object : nullptr);
    if (!held_)
        return;
    SceneObject* drag = dragHandler_.Get();
    if (!drag)
        return;
    if (!data_.dragging) {
        // Measured from where the press began, not from the last move, so slow movement adds up
        // while a small shake does not start a drag.
        if (Length(position - data_.pressPosition) < dragThreshold_)
            return;
        data_.dragging = true;
        // An object that handles both press and drag keeps its press, so releasing over it can
        // still send a click.
        if (!dragHandler_.Is(pressHandler_.Get())) {
            // The drag takes the pointer from the press: it gets its up now and no click.
            SceneObject* press = pressHandler_.Get();
            // The press is dropped before its up is sent, but data_.pressed is reset only
            // afterwards, so the handler can still see what was pressed.
            clickEligible_ = false;
            pressHandler_.Reset();
            Send<IPointerUpHandler>(press, [&](auto& h) { h.OnPointerUp(data_); });
            data_.pressed.Reset();
        }
        Send<IBeginDragHandler>(drag, [&](auto& h) { h.OnBeginDrag(data_); });
    }
    // Resolved again instead of reusing drag: if OnBeginDrag leads to ReleasePointer, dragHandler_
    // is empty by now and Send does nothing.
    Send<IDragHandler>(dragHandler_.Get(), [&](auto& h) { h.OnDrag(data_); });
}

void Input::PointerUp(Vec2 position) {
    if (!held_)
        return;
    SetPosition(position);
    // Cleared before any handler runs, so a ReleasePointer call from one of them returns at once.
    held_ = false;
    upThisFrame_ = true;
    const Hit hit = HitAt(position);
    SceneObject* over = hit.interactable ? hit.object : nullptr;
    SceneObject* press = pressHandler_.Get();
    Send<IPointerUpHandler>(press, [&](auto& h) { h.OnPointerUp(data_); });
    // A click needs the release to lead to the same object as the press. Letting go over another
    // child of the same button counts; sliding off it does not.
    if (press && clickEligible_ && FindHandler<IPointerClickHandler>(over) == press) {
        Send<IPointerClickHandler>(press, [&](auto& h) { h.OnPointerClick(data_); });
    }
    if (data_.dragging) {
        // The drop target hears first and the dragged object second, both before the press state
        // is cleared below.
        Send<IDropHandler>(FindHandler<IDropHandler>(over), [&](auto& h) { h.OnDrop(data_); });
        Send<IEndDragHandler>(dragHandler_.Get(), [&](auto& h) { h.OnEndDrag(data_); });
    }
    pressHandler_.Reset();
    dragHandler_.Reset();
    data_.pressed.Reset();
    data_.dragging = false;
    clickEligible_ = false;
    // A touch leaves nothing under it once lifted.
    UpdateHover(nullptr);
}

// Ends a press without a release point: the up and the end of a drag are sent, but no click and no
// drop, and the position stays at its last value.
void Input::ReleasePointer() {
    if (!held_)
        return;
    held_ = false;
    upThisFrame_ = true;
    SceneObject* press = pressHandler_.Get();
    Send<IPointerUpHandler>(press, [&](auto& h) { h.OnPointerUp(data_); });
    if (data_.dragging) {
        Send<IEndDragHandler>(dragHandler_.Get(), [&](auto& h) { h.OnEndDrag(data_); });
    }
    pressHandler_.Reset();
    dragHandler_.Reset();
    data_.pressed.Reset();
    data_.dragging = false;
    clickEligible_ = false;
    UpdateHover(nullptr);
}

}  // namespace engine
