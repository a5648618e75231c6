/*
 * Connects a component to its object's scene: enabling goes through the scene, and sequences are
 * started under the owning object.
 */
#include "engine/component.h"

#include "engine/scene.h"
#include "engine/sequence.h"

namespace engine {

Component::Component() : life_(std::make_shared<detail::Life>()) {}

Component::~Component() {
    // Handles share life_, so they can still read this flag after the component is gone.
    life_->alive = false;
}

RectTransform& Component::Transform() const {
    return object_->Transform();
}

Scene& Component::GetScene() const {
    return object_->GetScene();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    // The new flag is already stored; without an attached, active object there is no callback to
    // run now.
    if (!object_ || IsDestroyed() || !object_->attached_ || !object_->ActiveInHierarchy())
        return;
    if (enabled && created_ && !live_) {
        GetScene().EnableComponent(*this);
    } else if (!enabled && live_) {
        GetScene().DisableComponent(*this);
    }
}

bool Component::IsActiveAndEnabled() const {
    return live_ && !IsDestroyed();
}

SequenceHandle Component::StartSequence(Sequence sequence) {
    return GetScene().Sequences().Start(Object(), std::move(sequence));
}

void Component::StopSequence(const SequenceHandle& handle) {
    GetScene().Sequences().Stop(handle);
}

// Sequences belong to the object, so this also stops those started by its other components.
void Component::StopAllSequences() {
    GetScene().Sequences().StopAllOf(Object());
}

}  // namespace engine
