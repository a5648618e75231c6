#pragma once
// A pressable image: darkens while held, calls back on a click (down and up on it).
#include <functional>

#include "engine/component.h"
#include "engine/draw_list.h"
#include "engine/input.h"

namespace demo {

class DemoButton : public engine::Component,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler,
                   public engine::IPointerClickHandler {
  public:
    explicit DemoButton(std::function<void()> onClick) : onClick_(std::move(onClick)) {}
    [[nodiscard]] int Clicks() const { return clicks_; }

    void OnPointerDown(const engine::PointerData& data) override;
    void OnPointerUp(const engine::PointerData& data) override;
    void OnPointerClick(const engine::PointerData& data) override;

  private:
    void Tint(float brightness);
    std::function<void()> onClick_;
    engine::Color normal_;
    bool pressed_ = false;
    int clicks_ = 0;
};

}  // namespace demo
