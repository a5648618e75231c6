#pragma once
// RecheckRotation: a watchdog that insists on a landscape screen where it is placed. For up to
// ten passes of 0.5 s it checks the screen; a screen that is not landscape is turned (landscape,
// portrait, landscape) to shake a stuck rotation loose. Coming back after more than
// `backgroundLimitTime` seconds in the background runs the check again.
//
// One check runs at a time (a second start while one runs is ignored), and every wait for the
// device to perform a rotation is bounded, so a device that never rotates cannot keep a check
// alive for ever.
#include <functional>

#include "engine/component.h"
#include "engine/sequence.h"

namespace Morvik::Spider::UI {

class RecheckRotation final : public engine::Component {
  public:
    static constexpr double kRotationWaitLimit = 2.0;  // seconds per requested rotation

    float backgroundLimitTime = 600;
    // Wall-clock seconds (the game clock stands still in the background); tests set their own.
    std::function<double()> Now;

    void StartCheck();
    [[nodiscard]] bool IsChecking() const { return check_.IsRunning(); }
    [[nodiscard]] int ChecksStarted() const { return checksStarted_; }

  protected:
    void OnFirstFrame() override { StartCheck(); }
    void OnFocus(bool focused) override;

  private:
    engine::Sequence CheckOrientation();
    engine::Sequence ForceAndFixLandscape();
    [[nodiscard]] bool IsLandscape() const;
    [[nodiscard]] double Clock() const;

    engine::SequenceHandle check_;
    double loseFocusTime_ = -1;  // never lost: the first focus gain checks
    int checksStarted_ = 0;
};

}  // namespace Morvik::Spider::UI
