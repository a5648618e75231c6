#pragma once
// ProfileItem: one row of the title list: the title (or, while locked, the line that tells how
// to earn it), the level that unlocks it, and a mark: chosen, not chosen, or locked. Rows
// alternate two background colours. A tap on an unlocked row chooses its title; a locked row
// takes no taps.
//
//   Build(size)            makes the row's parts under its object
//   OnInitProfileItem      first filling: index, colours, callbacks, then UpdateTitle
//   UpdateTitle            shows a title for the player's level; chosen rows call ShowSelect
//   SelectType             the row's tap (click sound, analytics, ShowSelect)
//   OnChange               raised whenever a row becomes the chosen one (the level bars listen)
#include <functional>
#include <string>

#include "config/titles_data.h"
#include "engine/component.h"
#include "engine/draw_list.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/ref.h"

namespace engine {
class SceneObject;
class Text;
class UiImage;
}  // namespace engine

namespace Morvik::Spider::Titles {

class ProfileItem final : public engine::Component {
  public:
    using Callback = std::function<void(ProfileItem&)>;

    static engine::Event<>& OnChange();

    void Build(engine::Vec2 size);

    void OnInitProfileItem(const Config::TitleUnit& _unit, bool _isSelected, Callback _Onselected,
                           Callback _OnAutoSelected, int level, int _index, bool isActive);
    void UpdateTitle(const Config::TitleUnit& _unit, bool _isSelected, int level, int _index,
                     bool isActive);
    void SelectType();
    void ShowSelect();
    void ShowDeSelect();
    void DeselectType();
    void ShowLock();

    [[nodiscard]] int Index() const { return index; }
    [[nodiscard]] bool IsSelected() const { return isSelected; }
    [[nodiscard]] bool IsLocked() const { return locked_; }
    [[nodiscard]] std::string TitleText() const;
    [[nodiscard]] std::string LevelText() const;
    [[nodiscard]] bool IsOnShown() const;
    [[nodiscard]] bool IsOffShown() const;
    [[nodiscard]] bool IsLockShown() const;
    [[nodiscard]] engine::Color Background() const;

    engine::Color colorEven{0.99f, 0.98f, 0.95f, 1};
    engine::Color colorOdd{0.91f, 0.93f, 0.88f, 1};

  private:
    void ShowMarks(bool on, bool off, bool lock);

    engine::Ref<engine::SceneObject> On, Off, obLock;
    engine::Ref<engine::Text> txtTitle, txtLevel;
    bool isSelected = false;
    Callback OnAutoSelected, OnSelected;
    engine::Ref<engine::UiImage> imgbackGround;
    Config::TitleUnit unit;
    int index = 0;
    bool locked_ = false;
};

}  // namespace Morvik::Spider::Titles
