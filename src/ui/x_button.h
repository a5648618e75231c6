#pragma once
// XButton: the button every popup and the HUD use. A click reaches its handlers only while it
// is interactable; it plays no sound itself (screens play their own).
//
//   OnClicked handlers   AddOnClicked / RemoveOnClicked / RemoveAllListeners; each handler is
//                        told which button was clicked
//   Interactable         also sets the relay's state and the sound flag
//   Text, TextColor, Color, Image   the optional label and picture
#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/draw_list.h"
#include "engine/event.h"
#include "engine/input.h"
#include "engine/ref.h"

namespace engine {
class UiImage;
class Text;
class Clickable;
}  // namespace engine

namespace Morvik::Spider::UI {

class IEffectButton;

class XButton final : public engine::Component, public engine::IPointerClickHandler {
  public:
    using ClickHandler = std::function<void(XButton&)>;

    // Optional parts, found on the same object when not handed in before creation.
    void SetParts(engine::UiImage* image, engine::Clickable* button, engine::Text* text);

    engine::EventToken AddOnClicked(ClickHandler handler);
    void RemoveOnClicked(engine::EventToken token);
    void RemoveAllListeners();
    [[nodiscard]] std::size_t ListenerCount() const { return listOnClickDelegates.size(); }

    [[nodiscard]] bool Interactable() const { return isInteractable; }
    void SetInteractable(bool value);
    [[nodiscard]] bool SoundEnable() const { return isSoundEnable; }
    void SetSoundEnable(bool value) { isSoundEnable = value; }
    [[nodiscard]] const std::string& Text() const { return text; }
    void SetText(std::string value);
    void SetTextColor(engine::Color color);
    void SetColor(engine::Color color);
    [[nodiscard]] engine::UiImage* Image() const { return optImage.Get(); }

    void OnPointerClick(const engine::PointerData& eventData) override;
    // The same as a pointer click (keyboard shortcuts and tests).
    void Click();

  protected:
    void OnCreated() override;

  private:
    engine::Ref<engine::UiImage> optImage;
    engine::Ref<engine::Clickable> optButton;
    engine::Ref<engine::Text> optText;
    IEffectButton* effectButton = nullptr;
    std::vector<engine::EventToken> listOnClickDelegates;
    engine::Event<XButton&> realOnClicked;
    bool isInteractable = true;
    bool isSoundEnable = true;
    std::string text;
};

// How a button could drive a visual effect; no control of the game implements it.
class IEffectButton {
  public:
    virtual ~IEffectButton() = default;
    virtual void EnableEffect(bool isEnable) = 0;
    virtual void PlayAnim() = 0;
    virtual void StopAnim() = 0;
};

}  // namespace Morvik::Spider::UI
