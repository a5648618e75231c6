/*
 * Keeps a text component showing the localised text of a key. Enabling, a new key and a language
 * change all go through setValue, which hands a non-empty result to SetText and so to the
 * component that Label finds. The language subscription lasts from the first frame to destruction.
 */
#include "ui/x_label.h"

#include "config/localization_manager.h"
#include "engine/graphics.h"
#include "engine/scene_object.h"

namespace Morvik::Solitaire::UI {

using Morvik::Spider::Config::LocalizationManager;

engine::Text* Xlabel::Label() {
    // A failed lookup caches nothing, so a text component added later is found by the next call.
    if (!textLabel)
        if (auto* text = Object().GetComponent<engine::Text>())
            textLabel = text->Handle<engine::Text>();
    return textLabel.Get();
}

void Xlabel::OnFirstFrame() {
    languageToken_ =
        LocalizationManager::Instance().ChangeLanguageAction.Subscribe([this] { setValue(); });
    subscribed_ = true;
}

void Xlabel::OnDestroyed() {
    // An object destroyed before its first frame has no subscription to cancel.
    if (subscribed_)
        LocalizationManager::Instance().ChangeLanguageAction.Unsubscribe(languageToken_);
    subscribed_ = false;
}

void Xlabel::SetKey(std::string value) {
    key = std::move(value);
    setValue();
}

std::string Xlabel::Text() const {
    const engine::Text* label = textLabel.Get();
    return label != nullptr ? label->GetText() : std::string();
}

void Xlabel::SetText(std::string value) {
    if (engine::Text* label = Label())
        label->SetText(std::move(value));
}

void Xlabel::setValue() {
    if (key.empty())
        return;
    const LocalizationManager& texts = LocalizationManager::Instance();
    // An unknown key answers a "not found" text; the label keeps its authored text instead.
    if (!texts.ContainsKeyLocalized(key))
        return;
    std::string value = texts.GetLocalizedValue(key);
    if (value.empty())
        return;
    SetText(std::move(value));
}

}  // namespace Morvik::Solitaire::UI
