/*
 * Plays clips as tweens on the component's object, chosen by parameter value in Animator and by
 * name in ClipPlayer. Each component holds a single running tween, so starting a clip kills the
 * one before it, even one started by another parameter.
 */
#include "engine/animator.h"

#include "engine/log.h"
#include "engine/scene_object.h"

namespace engine {

void Animator::AddState(const std::string& parameter, int value, Clip clip) {
    states_[parameter][value] = std::move(clip);
}

void Animator::SetInteger(const std::string& parameter, int value) {
    auto current = values_.find(parameter);
    if (current != values_.end() && current->second == value)
        return;
    // Stored before the clip lookup, so GetInteger reports the value even when it has no clip or
    // the object is disabled.
    values_[parameter] = value;
    running_.Kill();
    auto states = states_.find(parameter);
    if (states == states_.end())
        return;
    auto clip = states->second.find(value);
    if (clip == states->second.end() || !clip->second)
        return;
    if (!IsActiveAndEnabled())
        return;
    running_ = clip->second(Object()).SetTarget(Object()).Start();
}

int Animator::GetInteger(const std::string& parameter) const {
    auto it = values_.find(parameter);
    // A parameter never set reads 0, yet a first SetInteger to 0 still starts its clip.
    return it == values_.end() ? 0 : it->second;
}

bool ClipPlayer::Play(const std::string& name) {
    auto it = clips_.find(name);
    if (it == clips_.end() || !it->second) {
        Log::Warning("No animation clip \"" + name + "\" on \"" + Object().Name() + "\"");
        return false;
    }
    running_.Kill();
    playing_ = name;
    if (!IsActiveAndEnabled())
        return false;
    running_ = it->second(Object()).SetTarget(Object()).Start();
    return true;
}

}  // namespace engine
