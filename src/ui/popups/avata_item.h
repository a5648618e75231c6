#pragma once
// AvataItem: one cell of the avatar grid: the picture and, when it is the player's avatar, a
// ring around it. Every avatar can be chosen.
//
//   Build(size)        makes the cell's parts under its object
//   InitAvataItem      first filling: callback, picture, index, chosen or not
//   ReloadData         a later filling of the same cell
//   ShowSelected       shows the cell as the chosen one without the tap's effects (used when
//                      the grid is filled, so opening the tab sends nothing and plays nothing)
//   OnSlect            the cell's tap: click sound, analytics, the model's avatar, the ring
//   OnChange           raised whenever a tap chooses an avatar (the level bars listen)
#include <functional>

#include "config/avata_data.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/ref.h"

namespace engine {
class SceneObject;
class UiImage;
}  // namespace engine

namespace Morvik::Spider::Titles {

class AvataItem final : public engine::Component {
  public:
    using Callback = std::function<void(AvataItem&)>;

    static engine::Event<>& OnChange();

    void Build(engine::Vec2 size);

    void InitAvataItem(const Config::AvatUnit& unit, bool isselected, Callback _onSelectedItem,
                       int lv, int d);
    void ReloadData(const Config::AvatUnit& unit, bool isselected, int lv, int d);
    void OnSlect();
    void ShowSelected();
    void ShowDeSelect();

    [[nodiscard]] int Index() const { return index; }
    [[nodiscard]] bool IsSelectedShown() const;
    [[nodiscard]] engine::UiImage* Icon() const { return icon.Get(); }

  private:
    engine::Ref<engine::UiImage> icon;
    engine::Ref<engine::SceneObject> obSelected;
    Callback OnSelected;
    int index = 0;
};

}  // namespace Morvik::Spider::Titles
