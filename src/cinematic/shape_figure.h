#pragma once
// The three figures of the shape cinematics: a clock of 12 places, a square of 4 and a
// triangle of 3. Each computes its targets once, clockwise from its start point around its
// centre in equal steps, and marks each target with a faint dot.
//
//   ShapeFigure        the common script: InitItem, GetPosSpawnWithRot, ListTarget
//   ClockCinematic, SquareCinematic, TriangleCinematic   the three figures (their number of
//                      targets), kept here because each only names a count
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/scene.h"

namespace Morvik::Spider::Cinematic {

class ShapeFigure : public engine::Component {
  public:
    explicit ShapeFigure(int totalItem) : _totalItem(totalItem) {}

    // `posStart` and `midPos` are children of this object; `rectItem` builds one marker.
    void Bind(engine::SceneObject& posStart, engine::SceneObject& midPos,
              engine::Template rectItem);
    // Creates the targets; does nothing when they exist already or the count is not positive.
    void InitItem();
    // The start point turned about the centre by `rot` degrees (counter-clockwise positive).
    [[nodiscard]] engine::Vec2 GetPosSpawnWithRot(float rot) const;
    [[nodiscard]] const std::vector<engine::SceneObject*>& ListTarget() const {
        return _listTarget;
    }
    // Lets authored content hand in targets made elsewhere (InitItem then keeps them).
    void SetListTarget(std::vector<engine::SceneObject*> targets) {
        _listTarget = std::move(targets);
    }
    [[nodiscard]] int TotalItem() const { return _totalItem; }

  private:
    engine::Template _rectItem;
    engine::SceneObject* _posStart = nullptr;
    engine::SceneObject* _midPos = nullptr;
    int _totalItem = 0;
    std::vector<engine::SceneObject*> _listTarget;
};

}  // namespace Morvik::Spider::Cinematic

class ClockCinematic final : public Morvik::Spider::Cinematic::ShapeFigure {
  public:
    ClockCinematic() : ShapeFigure(12) {}
};

class SquareCinematic final : public Morvik::Spider::Cinematic::ShapeFigure {
  public:
    SquareCinematic() : ShapeFigure(4) {}
};

class TriangleCinematic final : public Morvik::Spider::Cinematic::ShapeFigure {
  public:
    TriangleCinematic() : ShapeFigure(3) {}
};
