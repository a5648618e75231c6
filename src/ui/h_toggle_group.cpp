/*
 * Keeps one toggle of a list selected and reports selections by index. Clicks from HToggle and
 * calls by index meet in the pointer overload of ToggleClick, which moves lastHToggle and redraws
 * the old and the new toggle. The list holds plain pointers, so a toggle being destroyed must call
 * Forget.
 */
#include "ui/h_toggle_group.h"

#include <algorithm>

#include "engine/log.h"
#include "ui/h_toggle.h"

namespace Morvik::Spider::UI {

void HToggleGroup::SetToggles(std::vector<HToggle*> toggles) {
    hToggles = std::move(toggles);
    for (HToggle* toggle : hToggles)
        toggle->SetGroup(this);
}

void HToggleGroup::OnCreated() {
    for (HToggle* toggle : hToggles) {
        toggle->SetGroup(this);
        toggle->ChangeStatus(false);
    }
}

// Returns -1 for a toggle outside the list, which ToggleClick uses to turn away strangers.
int HToggleGroup::IndexOf(const HToggle* toggle) const {
    const auto it = std::find(hToggles.begin(), hToggles.end(), toggle);
    return it == hToggles.end() ? -1 : static_cast<int>(it - hToggles.begin());
}

// Later toggles move down: after the second of three is forgotten, the third reports index 1
// instead of 2.
void HToggleGroup::Forget(HToggle* toggle) {
    std::erase(hToggles, toggle);
    if (lastHToggle == toggle)
        lastHToggle = nullptr;
}

void HToggleGroup::ToggleClick(HToggle* _hToggle, bool _isActionClick, bool _invoveAction) {
    const int index = IndexOf(_hToggle);
    if (index < 0) {
        engine::Log::Warning("HToggleGroup: a toggle that is not in the group was clicked");
        return;
    }
    if (_hToggle != lastHToggle) {
        if (lastHToggle != nullptr)
            lastHToggle->ChangeStatus(false);
        // The selection is moved and drawn before ToggleClickAction runs, so the handler already
        // sees the new toggle in LastToggle.
        lastHToggle = _hToggle;
        lastHToggle->ChangeStatus(true);
        // Without _invoveAction the selection changes silently, which suits setting a starting tab
        // from code.
        if (!_invoveAction)
            return;
        if (ToggleClickAction)
            ToggleClickAction(index, _isActionClick);
    } else if (!_invoveAction) {
        return;
    }
    if (isAllWayInvokeAction && ToggleClickAction)
        ToggleClickAction(index, _isActionClick);
}

void HToggleGroup::ToggleClick(int _Index, bool _isActionClick, bool _invoveAction) {
    if (_Index < 0 || _Index >= static_cast<int>(hToggles.size())) {
        engine::Log::Warning("HToggleGroup: no toggle " + std::to_string(_Index));
        return;
    }
    ToggleClick(hToggles[static_cast<std::size_t>(_Index)], _isActionClick, _invoveAction);
}

// Only the toggle's look and its response to clicks change; lastHToggle stays as it was, even when
// it is the one disabled.
void HToggleGroup::DisableToggle(int _Index, bool isDisable) {
    if (_Index < 0 || _Index >= static_cast<int>(hToggles.size())) {
        engine::Log::Warning("HToggleGroup: no toggle " + std::to_string(_Index));
        return;
    }
    hToggles[static_cast<std::size_t>(_Index)]->DisableToggle(isDisable);
}

}  // namespace Morvik::Spider::UI
