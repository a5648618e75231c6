#pragma once
// PlaceholderBoard: the gameplay area drawn while the board's views are not part of the build:
// the table and a line with the deal and its counters, refreshed every frame.
#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Scene;
class Text;
}  // namespace engine

namespace Morvik::Spider {

class PlaceholderBoard final : public engine::Component {
  public:
    static void Build(engine::Scene& scene);

  protected:
    void OnFrame() override;

  private:
    engine::Ref<engine::Text> line_;
};

}  // namespace Morvik::Spider
