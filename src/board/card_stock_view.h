#pragma once
// CardStockView: one pack of the stock (ten cards still to be dealt), drawn as the theme's card
// back. A click deals it when it may be clicked.
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/input.h"
#include "engine/sequence.h"
#include "model/card_data.h"

namespace engine {
class UiImage;
}

namespace Morvik::Spider::UI {

class CardStockView final : public engine::Component, public engine::IPointerClickHandler {
  public:
    void Bind(engine::UiImage& image) { imgCard_ = &image; }
    void InitCardStock();
    void ReloadViewCard();
    void ShowCardView(bool isShow);
    [[nodiscard]] bool IsCanClick() const { return isCanClick_; }
    void SetCanClick(bool can);
    void MoveCardFromFirstInit();
    // A deal from the stock (this pack, or the last one through PlayCardStock).
    void OnClick();
    void OnPointerClick(const engine::PointerData&) override { OnClick(); }
    [[nodiscard]] engine::UiImage& Image() const { return *imgCard_; }

  protected:
    // While shown, a pack follows theme changes (the back of the newly picked theme).
    void OnEnabled() override;
    void OnDisabled() override;

  private:
    engine::Sequence IDelayMoveCard(std::vector<Data::CardRef> cards);
    engine::UiImage* imgCard_ = nullptr;
    bool isCanClick_ = true;
    engine::EventToken themeToken_ = 0;
    bool subscribed_ = false;
};

}  // namespace Morvik::Spider::UI
