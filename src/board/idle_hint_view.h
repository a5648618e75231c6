#pragma once
// IdleHintView: when the player has left the board alone for the idle time, a soft pulsing
// outline picks out one card that can move (with the cards stacked on it). Any touch of the
// board resets the idle timer, and the outline goes with it on the next frame.
#include <optional>

#include "engine/component.h"
#include "engine/math.h"
#include "model/step_data.h"

namespace engine {
class SceneObject;
class OpacityGroup;
}  // namespace engine

namespace Morvik::Spider::Data {
class DeckData;
}

namespace Morvik::Spider::UI {

class CardView;

class IdleHintView final : public engine::Component {
  public:
    // `frame` is the outline (four edge bars as children), drawn above the piles; `group` fades
    // it; `margin` is how far the outline stands off the cards, in canvas units.
    void Bind(engine::SceneObject& frame, engine::OpacityGroup& group, engine::Vec2 cardSize,
              float margin);
    [[nodiscard]] bool IsShown() const;
    // The card the outline picks out, or -1 when none is shown.
    [[nodiscard]] int CardId() const { return IsShown() ? cardId_ : -1; }

    // The move worth pointing at: a run that completes, then a same-suit move, then a move
    // that makes a longer run, then any move onto a card one rank higher.
    [[nodiscard]] static std::optional<Data::StepData> PickMove(const Data::DeckData& deck);

  protected:
    void OnFrame() override;
    void OnDestroyed() override;

  private:
    void Show(CardView& card);
    void Hide();
    void FollowCard(CardView& card);

    engine::SceneObject* frame_ = nullptr;
    engine::OpacityGroup* group_ = nullptr;
    engine::Vec2 cardSize_{};
    float margin_ = 0;
    int cardId_ = -1;
    // The board has been searched since the player went idle; a board without a move is not
    // searched again every frame.
    bool searched_ = false;
};

}  // namespace Morvik::Spider::UI
