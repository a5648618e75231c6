#pragma once
// TitlesUI: the scrolling list of titles on the profile popup. The first filling makes one row
// per title; later fillings reuse the rows. Only the titles near the player's reach are shown:
// every row up to six past the best title below the player's level; the rest stay hidden.
//
//   Build(viewSize, rowSize)   the clipping viewport, its content column and the row template
//   InitTitle                  fills the list (makes the rows the first time, else ReloadTitle)
//   GetNumberItemCanSee        the index of the last title whose unlock level is below the
//                              player's level, or 0
//   GetCreateItemsNumber       how many rows are shown: that index + 6, at most every title
//   OnAutoSelectedItem         a row became the chosen one: the previous one shows unchosen
//   OnSelectButton             a row was tapped: choosing another title by hand is remembered
//                              ("FirstAutochange"), so levels no longer change it
#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"

namespace engine {
class SceneObject;
class ScrollView;
}  // namespace engine

namespace Morvik::Spider::Titles {

class ProfileItem;

class TitlesUI final : public engine::Component {
  public:
    static constexpr int kRowsPastReach = 6;

    void Build(engine::Vec2 viewSize, engine::Vec2 rowSize);
    void SetViewSize(engine::Vec2 viewSize);

    void InitTitle();
    void ReloadTitle();
    [[nodiscard]] int GetCreateItemsNumber() const;
    [[nodiscard]] int GetNumberItemCanSee() const;
    void OnAutoSelectedItem(ProfileItem& item);
    void OnSelectButton(ProfileItem& item);

    [[nodiscard]] int RowCount() const { return static_cast<int>(rows_.size()); }
    [[nodiscard]] ProfileItem* Row(int index) const;
    [[nodiscard]] ProfileItem* Current() const;
    [[nodiscard]] engine::ScrollView* Scroll() const { return scroll_.Get(); }

  private:
    engine::Ref<engine::SceneObject> rootItems;
    engine::Ref<engine::ScrollView> scroll_;
    std::function<ProfileItem&(engine::SceneObject& parent)> Root;  // makes one row
    std::vector<engine::Ref<ProfileItem>> rows_;
    engine::Ref<ProfileItem> curentSelectedItem;
    bool isInit = false;
};

}  // namespace Morvik::Spider::Titles
