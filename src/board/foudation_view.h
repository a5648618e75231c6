#pragma once
// FoudationView: the eight foundation slots, laid out in a row (portrait) or a column
// (landscape) under one of four parents chosen by orientation and handedness.
#include <array>
#include <vector>

#include "engine/component.h"

namespace engine {
class SceneObject;
}

namespace Morvik::Spider::UI {

class FoudationView final : public engine::Component {
  public:
    void Bind(engine::SceneObject& foundation, std::array<engine::SceneObject*, 4> parents,
              std::vector<engine::SceneObject*> slots);
    // 0 portrait left, 1 portrait right, 2 landscape left, 3 landscape right.
    void ChangeLayout(int type);
    [[nodiscard]] const std::vector<engine::SceneObject*>& Slots() const { return slots_; }
    // A run's flight to `slot` has started or ended: the slot counts as taken meanwhile.
    void Reserve(int slot);
    void Release(int slot);
    [[nodiscard]] bool IsReserved(int slot) const;
    void ClearReservations() { reserved_.fill(false); }

  private:
    engine::SceneObject* foundation_ = nullptr;
    std::array<engine::SceneObject*, 4> parents_{};
    std::vector<engine::SceneObject*> slots_;
    std::array<bool, 8> reserved_{};
};

}  // namespace Morvik::Spider::UI
