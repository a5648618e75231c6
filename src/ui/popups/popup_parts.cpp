/*
 * Supplies the text lookups and widget builders that the popups assemble their screens from. Text
 * lookups end in a caller-supplied fallback, and reading a text entry from popup data yields an
 * empty string for an absent or mistyped one. The builders stack on each other: Box creates and
 * places an object, Label and Plate add a text or a background image, and Button combines a box, a
 * plate, a stretched label and the clickable component.
 */
#include "ui/popups/popup_parts.h"

#include <algorithm>

#include "config/localization_manager.h"
#include "engine/graphics.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "ui/ui_pictures.h"
#include "ui/x_button.h"

namespace Morvik::Spider::Popup::Parts {

std::string Localised(const std::string& key, const std::string& otherwise) {
    const Config::LocalizationManager& texts = Config::LocalizationManager::Instance();
    if (!key.empty() && texts.ContainsKeyLocalized(key)) {
        std::string value = texts.GetLocalizedValue(key);
        // A key that exists with an empty value is treated like a missing key, so a half-filled
        // table does not blank out a label.
        if (!value.empty())
            return value;
    }
    return otherwise;
}

namespace {
// Only spaces are changed, so letter case and punctuation in the name must match the table's key
// exactly.
std::string TitleKey(const char* prefix, const std::string& name) {
    std::string key = prefix + name;
    std::replace(key.begin(), key.end(), ' ', '_');
    return key;
}
}  // namespace

std::string TitleName(const Config::TitleUnit& title) {
    return Localised(TitleKey("Title_", title.title), title.title);
}

// The key comes from the title's name, not from the line being translated; that line serves only
// as the fallback.
std::string TitleRepresent(const Config::TitleUnit& title) {
    return Localised(TitleKey("TitleRepresent_", title.title), title.titleRepresent);
}

std::string TextAt(const std::vector<std::any>& data, std::size_t index) {
    if (index >= data.size())
        return {};
    // The pointer form of any_cast returns null on a type mismatch, where the reference form would
    // throw.
    if (const auto* s = std::any_cast<std::string>(&data[index]))
        return *s;
    // A string literal stored in a std::any arrives as const char*. Two checks are needed: the
    // entry may be of another type, or it may hold a null pointer, which must not be turned into a
    // std::string.
    if (const auto* c = std::any_cast<const char*>(&data[index]); c != nullptr && *c != nullptr)
        return *c;
    return {};
}

engine::SceneObject& Box(engine::SceneObject& parent, const char* name, engine::Vec2 position,
                         engine::Vec2 size) {
    engine::SceneObject& o = parent.GetScene().CreateObject(name, &parent);
    o.Transform().SetSizeDelta(size);
    o.Transform().SetAnchoredPosition(position);
    return o;
}

engine::Text& Label(engine::SceneObject& parent, const char* name, engine::Vec2 position,
                    engine::Vec2 size, float fontSize, engine::Color color) {
    auto& text = Box(parent, name, position, size).AddComponent<engine::Text>();
    text.SetFontSize(fontSize);
    text.SetAlignment(engine::TextAlignH::Center, engine::TextAlignV::Middle);
    text.SetWrap(true);
    text.SetColor(color);
    // Labels let presses through, so text lying over a button or panel does not take the press
    // from it.
    text.SetHitTestable(false);
    return text;
}

engine::UiImage& Plate(engine::SceneObject& object, engine::Color color) {
    auto& image = object.AddComponent<engine::UiImage>(UI::RoundedPlateSprite());
    // Sliced drawing keeps the rounded corners at their own size while the plate is stretched to
    // differently sized boxes.
    image.SetType(engine::ImageType::Sliced);
    image.SetColor(color);
    return image;
}

engine::UiImage& Backdrop(engine::SceneObject& root) {
    engine::SceneObject& dim = root.GetScene().CreateObject("Backdrop", &root);
    dim.Transform().StretchToParent();
    auto& image = dim.AddComponent<engine::UiImage>();
    image.SetColor(kDim);
    return image;
}

UI::XButton& Button(engine::SceneObject& parent, const char* name, engine::Vec2 position,
                    engine::Vec2 size, engine::Color color) {
    engine::SceneObject& o = Box(parent, name, position, size);
    Plate(o, color);
    // The label is a child filling the whole button. PopupProfile relies on finding a Text among
    // the children when it shrinks its tab captions.
    engine::SceneObject& labelObject = parent.GetScene().CreateObject("Label", &o);
    labelObject.Transform().StretchToParent();
    auto& label = labelObject.AddComponent<engine::Text>();
    label.SetFontSize(44);
    label.SetAlignment(engine::TextAlignH::Center, engine::TextAlignV::Middle);
    label.SetWrap(true);
    label.Style().color = engine::Color::White();
    label.SetHitTestable(false);
    return o.AddComponent<UI::XButton>();
}

}  // namespace Morvik::Spider::Popup::Parts
