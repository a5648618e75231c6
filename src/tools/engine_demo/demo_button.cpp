/*
 * Darkens the image while the button is held, puts back the colour read at the press, and counts
 * each click before passing it on.
 */
#include "tools/engine_demo/demo_button.h"

#include "engine/graphics.h"
#include "engine/scene_object.h"

namespace demo {

void DemoButton::Tint(float brightness) {
    auto* image = Object().GetComponent<engine::UiImage>();
    if (image == nullptr)
        return;
    image->SetColor(
        {normal_.r * brightness, normal_.g * brightness, normal_.b * brightness, normal_.a});
}

void DemoButton::OnPointerDown(const engine::PointerData&) {
    // Skipped while already pressed: a second press would store the darkened colour as the normal
    // one.
    if (auto* image = Object().GetComponent<engine::UiImage>(); image != nullptr && !pressed_) {
        normal_ = image->GetColor();
    }
    pressed_ = true;
    Tint(0.8f);
}

void DemoButton::OnPointerUp(const engine::PointerData&) {
    if (!pressed_)
        return;
    Tint(1.0f);
    pressed_ = false;
}

void DemoButton::OnPointerClick(const engine::PointerData&) {
    ++clicks_;
    if (onClick_)
        onClick_();
}

}  // namespace demo
