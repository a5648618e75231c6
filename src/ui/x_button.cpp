/*
 * Connects a click to subscribed handlers and passes state on to optional parts: a picture, a
 * clickable, a label and an effect. SetParts may supply the first three before creation, and
 * OnCreated searches for those still empty. Pointer clicks and direct calls meet in Click, where
 * the interactable check is made.
 */
#include "ui/x_button.h"

#include <algorithm>

#include "engine/graphics.h"
#include "engine/scene_object.h"
#include "engine/widgets.h"

namespace Morvik::Spider::UI {

// A null argument empties that part, even if it was set before.
void XButton::SetParts(engine::UiImage* image, engine::Clickable* button, engine::Text* label) {
    optImage = image ? image->Handle<engine::UiImage>() : engine::Ref<engine::UiImage>();
    optButton = button ? button->Handle<engine::Clickable>() : engine::Ref<engine::Clickable>();
    optText = label ? label->Handle<engine::Text>() : engine::Ref<engine::Text>();
    // Text set before the label existed is handed on now; an empty text leaves the label's own
    // wording alone.
    if (label != nullptr && !text.empty())
        label->SetText(text);
}

void XButton::OnCreated() {
    if (!optImage)
        if (auto* image = Object().GetComponent<engine::UiImage>())
            optImage = image->Handle<engine::UiImage>();
    if (!optButton)
        if (auto* button = Object().GetComponent<engine::Clickable>())
            optButton = button->Handle<engine::Clickable>();
    if (!optText)
        if (auto* label = Object().GetComponentInChildren<engine::Text>(true))
            optText = label->Handle<engine::Text>();
    // The first component that implements the interface is used. The pointer is plain and does not
    // own it.
    for (const auto& component : Object().Components()) {
        if (auto* effect = dynamic_cast<IEffectButton*>(component.get())) {
            effectButton = effect;
            break;
        }
    }
}

engine::EventToken XButton::AddOnClicked(ClickHandler handler) {
    const engine::EventToken token = realOnClicked.Subscribe(std::move(handler));
    // The token is remembered so that RemoveAllListeners can find it and ListenerCount can count
    // it.
    listOnClickDelegates.push_back(token);
    return token;
}

void XButton::RemoveOnClicked(engine::EventToken token) {
    realOnClicked.Unsubscribe(token);
    std::erase(listOnClickDelegates, token);
}

void XButton::RemoveAllListeners() {
    for (engine::EventToken token : listOnClickDelegates)
        realOnClicked.Unsubscribe(token);
    listOnClickDelegates.clear();
}

void XButton::SetInteractable(bool value) {
    isInteractable = value;
    // The effect and the sound flag follow only when there is a clickable; otherwise just
    // isInteractable changes. The flag set here replaces any earlier SetSoundEnable value.
    if (engine::Clickable* button = optButton.Get()) {
        button->SetInteractable(value);
        if (effectButton != nullptr)
            effectButton->EnableEffect(value);
        isSoundEnable = value;
    }
}

void XButton::SetText(std::string value) {
    // The text is stored even without a label, so SetParts can apply it later.
    text = std::move(value);
    if (engine::Text* label = optText.Get())
        label->SetText(text);
}

void XButton::SetTextColor(engine::Color color) {
    if (engine::Text* label = optText.Get())
        label->SetColor(color);
}

void XButton::SetColor(engine::Color color) {
    if (engine::UiImage* image = optImage.Get())
        image->SetColor(color);
}

void XButton::OnPointerClick(const engine::PointerData& /*eventData*/) {
    Click();
}

void XButton::Click() {
    if (!isInteractable)
        return;
    realOnClicked.Raise(*this);
}

}  // namespace Morvik::Spider::UI
