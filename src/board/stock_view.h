#pragma once
// StockView: where the stock's packs sit. Four parents, one per corner layout (portrait left,
// portrait right, landscape left, landscape right); the packs move to the one in use.
#include <array>
#include <vector>

#include "engine/component.h"
#include "engine/sequence.h"
#include "model/card_data.h"

namespace engine {
class SceneObject;
}

namespace Morvik::Spider::UI {

class StockView final : public engine::Component {
  public:
    void Bind(std::array<engine::SceneObject*, 4> parents) { parents_ = parents; }
    // 0 portrait left, 1 portrait right, 2 landscape left, 3 landscape right.
    void ChangeLayout(int type);
    // The animated build of a new stock; `onStarted` runs once every fly-in has started.
    void InitStockCard(int stockCards, int totalPile);
    void SpawnCardStockOnBoard(int stockCards, int totalPile);
    [[nodiscard]] engine::SceneObject& GetLastCardOnStock() const;
    [[nodiscard]] engine::SceneObject& LayoutCardStock() const { return *layoutCardStock_; }
    [[nodiscard]] static int PackCount(int stockCards, int totalPile);

  private:
    engine::Sequence IInitStock(int packs);
    std::array<engine::SceneObject*, 4> parents_{};
    engine::SceneObject* layoutCardStock_ = nullptr;
};

}  // namespace Morvik::Spider::UI
