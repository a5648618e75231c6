#pragma once
// Stand-ins for authored animation clips, written as tween timelines.
//
//   Clip          a function that builds the tween of one clip for an object
//   Animator      an integer parameter (by name) selects the clip that plays; setting the
//                 parameter to a new value stops the running clip and starts the selected one
//   ClipPlayer    plays clips by name (Play, Stop, IsPlaying)
//
// Clips stop when their object is disabled, the way an animation stops with its view.
#include <functional>
#include <map>
#include <string>

#include "engine/component.h"
#include "engine/tween.h"

namespace engine {

using Clip = std::function<Tween(SceneObject& object)>;

class Animator : public Component {
  public:
    // The clip to play while `parameter` holds `value`.
    void AddState(const std::string& parameter, int value, Clip clip);
    void SetInteger(const std::string& parameter, int value);
    [[nodiscard]] int GetInteger(const std::string& parameter) const;
    [[nodiscard]] bool IsPlaying() const { return running_.IsActive(); }

  protected:
    void OnDisabled() override { running_.Kill(); }

  private:
    std::map<std::string, std::map<int, Clip>> states_;
    std::map<std::string, int> values_;
    TweenHandle running_;
};

class ClipPlayer : public Component {
  public:
    void AddClip(const std::string& name, Clip clip) { clips_[name] = std::move(clip); }
    // False (logged) for an unknown clip; a clip already playing restarts.
    bool Play(const std::string& name);
    void Stop() { running_.Kill(); }
    [[nodiscard]] bool IsPlaying() const { return running_.IsActive(); }
    [[nodiscard]] bool IsPlaying(const std::string& name) const {
        return running_.IsActive() && playing_ == name;
    }

  protected:
    void OnDisabled() override { running_.Kill(); }

  private:
    std::map<std::string, Clip> clips_;
    std::string playing_;
    TweenHandle running_;
};

}  // namespace engine
