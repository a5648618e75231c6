#pragma once
// R2_Routine: a step of the loader that runs across frames. Start() puts it on the loader's
// routine list; every frame the loader walks a copy of that list and either starts a routine
// that is due (and allowed: CanStart) or lets it update. End() takes it off the list.
#include <memory>

namespace Morvik::Spider::Assets {

class R2_Routine : public std::enable_shared_from_this<R2_Routine> {
  public:
    virtual ~R2_Routine() = default;

    // Schedules the routine; it starts on the loader's next walk.
    void Start();
    [[nodiscard]] bool IsStarted() const { return _started; }
    [[nodiscard]] bool IsEnded() const { return _ended; }
    [[nodiscard]] bool IsDone() const { return _ended; }

    // Called by the loader's walk.
    void Tick();

  protected:
    [[nodiscard]] virtual bool CanStart() const { return true; }
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnEnd() {}
    void End();

  private:
    bool _willStart = false;
    bool _started = false;
    bool _ended = false;
};

}  // namespace Morvik::Spider::Assets
