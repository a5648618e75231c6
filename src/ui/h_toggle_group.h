#pragma once
// HToggleGroup: at most one of its toggles is on. A click on a toggle that is off turns the one
// that was on off, turns it on and tells ToggleClickAction; a click on the toggle already on
// tells it only when isAllWayInvokeAction is set.
//
// Before the first click no toggle is on (lastHToggle is null); every path here allows that.
#include <functional>
#include <vector>

#include "engine/component.h"

namespace Morvik::Spider::UI {

class HToggle;

class HToggleGroup final : public engine::Component {
  public:
    bool isAllWayInvokeAction = false;
    // Told the toggle's index and whether a player's click caused it.
    std::function<void(int, bool)> ToggleClickAction;

    // The toggles in order; they join the group and are set off when the group is created.
    void SetToggles(std::vector<HToggle*> toggles);
    [[nodiscard]] const std::vector<HToggle*>& Toggles() const { return hToggles; }
    [[nodiscard]] HToggle* LastToggle() const { return lastHToggle; }

    void ToggleClick(HToggle* _hToggle, bool _isActionClick, bool _invoveAction);
    void ToggleClick(int _Index, bool _isActionClick, bool _invoveAction);
    void DisableToggle(int _Index, bool isDisable);
    // A toggle going away is forgotten (so lastHToggle never points at a destroyed one).
    void Forget(HToggle* toggle);

  protected:
    void OnCreated() override;

  private:
    [[nodiscard]] int IndexOf(const HToggle* toggle) const;

    std::vector<HToggle*> hToggles;
    HToggle* lastHToggle = nullptr;
};

}  // namespace Morvik::Spider::UI
