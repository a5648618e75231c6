#pragma once
// A card of the demo table: drag it and drop it on another card, where it settles a little
// lower with a pulse of the card underneath; dropped anywhere else it glides back to its slot.
#include <string>

#include "engine/component.h"
#include "engine/input.h"
#include "engine/math.h"
#include "engine/ref.h"

namespace demo {

class DemoTable;

class DemoCard : public engine::Component,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler {
  public:
    DemoCard(DemoTable& table, std::string name) : table_(table), name_(std::move(name)) {}
    [[nodiscard]] const std::string& Name() const { return name_; }
    // The card this one was dropped on, or null.
    [[nodiscard]] DemoCard* StackedOn() const { return stackedOn_.Get(); }
    void SetStackedOn(DemoCard* card);
    [[nodiscard]] bool IsHeld() const { return held_; }

    void OnBeginDrag(const engine::PointerData& data) override;
    void OnDrag(const engine::PointerData& data) override;
    void OnEndDrag(const engine::PointerData& data) override;

  private:
    [[nodiscard]] DemoCard* CardUnder(engine::Vec2 screen) const;

    DemoTable& table_;
    std::string name_;
    engine::Vec3 grabOffset_;
    engine::Ref<DemoCard> stackedOn_;
    bool held_ = false;
};

}  // namespace demo
