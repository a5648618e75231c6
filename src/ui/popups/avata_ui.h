#pragma once
// AvataUI: the grid of avatars on the profile popup. The first filling makes one cell per
// avatar of the configuration; later fillings reuse the cells. Filling marks the player's
// avatar without the effects of a tap.
//
//   Build(viewSize, cellSize, columns)   the clipping viewport, its grid and the cell template
//   InitAvata                            fills the grid
//   OnSelectedItem                       a cell became the chosen one: the previous one is
//                                        shown unchosen
#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"

namespace engine {
class SceneObject;
class GridLayout;
}  // namespace engine

namespace Morvik::Spider::Titles {

class AvataItem;

class AvataUI final : public engine::Component {
  public:
    void Build(engine::Vec2 viewSize, engine::Vec2 cellSize, int columns);
    void SetViewSize(engine::Vec2 viewSize, int columns);

    void InitAvata();
    void OnSelectedItem(AvataItem& item);

    [[nodiscard]] int CellCount() const { return static_cast<int>(cells_.size()); }
    [[nodiscard]] AvataItem* Cell(int index) const;
    [[nodiscard]] AvataItem* Current() const;

  private:
    engine::Ref<engine::SceneObject> rootItems;
    engine::Ref<engine::GridLayout> grid_;
    std::function<AvataItem&(engine::SceneObject& parent)> Root;  // makes one cell
    std::vector<engine::Ref<AvataItem>> cells_;
    engine::Ref<AvataItem> curentSelectedItem;
    bool isInit = false;
};

}  // namespace Morvik::Spider::Titles
