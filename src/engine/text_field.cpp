/*
 * Edits one line of UTF-8 text from the frame's input while the field holds the focus, and mirrors
 * it in a label. The focus is one static reference shared by all fields, so at most one of them
 * takes the typing. Each change of label, value, placeholder or focus ends in Show, which rewrites
 * the label; only edits made in OnFrame raise OnValueChanged.
 */
#include "engine/text_field.h"

#include "engine/detail/utf8.h"
#include "engine/graphics.h"
#include "engine/scene.h"

namespace engine {
namespace {

Ref<TextField>& FocusedField() {
    static Ref<TextField> focused;
    return focused;
}

// Bytes of the last character of a UTF-8 text (continuation bytes are 10xxxxxx).
std::size_t LastCharacterBytes(const std::string& text) {
    // Counts back to the lead byte: for "aé" (61 C3 A9) it passes A9, stops at C3 and gives 2. An
    // empty text gives 0.
    std::size_t bytes = 0;
    for (auto it = text.rbegin(); it != text.rend(); ++it) {
        ++bytes;
        if ((static_cast<unsigned char>(*it) & 0xC0) != 0x80)
            break;
    }
    return bytes;
}

}  // namespace

void TextField::SetLabel(Text& label) {
    label_ = label.Handle<Text>();
    Show();
}

void TextField::SetValue(std::string value) {
    value_ = std::move(value);
    Show();
}

void TextField::SetPlaceholder(std::string placeholder) {
    placeholder_ = std::move(placeholder);
    Show();
}

bool TextField::Focused() const {
    return FocusedField().Is(this) && FocusedField().Get() != nullptr;
}

TextField* TextField::Current() {
    return FocusedField().Get();
}

void TextField::Focus() {
    if (Focused())
        return;
    // Blur switches text entry off, so it has to run before the new focus switches it on.
    if (TextField* previous = FocusedField().Get())
        previous->Blur();
    FocusedField() = Handle<TextField>();
    GetScene().GetInput().SetTextEntryActive(true);
    Show();
}

void TextField::Blur() {
    // Disabling or destroying an unfocused field also lands here and must not take the focus from
    // another field.
    if (!FocusedField().Is(this))
        return;
    FocusedField().Reset();
    GetScene().GetInput().SetTextEntryActive(false);
    Show();
}

void TextField::OnFrame() {
    if (!Focused())
        return;
    const Input& input = GetScene().GetInput();
    bool changed = false;
    if (input.KeyDown(Key::Backspace) && !value_.empty()) {
        value_.erase(value_.size() - LastCharacterBytes(value_));
        changed = true;
    }
    const std::string& typed = input.TypedText();
    if (!typed.empty()) {
        // The limit counts characters, not bytes, so "é" uses up one place although it is appended
        // as two bytes.
        std::size_t length = detail::DecodeUtf8(value_).size();
        std::size_t at = 0;
        while (at < typed.size() && length < maxLength_) {
            std::size_t bytes = 1;
            while (at + bytes < typed.size() &&
                   (static_cast<unsigned char>(typed[at + bytes]) & 0xC0) == 0x80)
                ++bytes;
            // Control characters (a pasted newline, a tab) have no place in one line.
            if (static_cast<unsigned char>(typed[at]) >= 0x20) {
                value_.append(typed, at, bytes);
                ++length;
                changed = true;
            }
            at += bytes;
        }
    }
    if (changed) {
        Show();
        // Raised once per frame, after the label is up to date, however many characters came in.
        OnValueChanged.Raise(value_);
    }
}

void TextField::Show() {
    Text* label = label_.Get();
    if (label == nullptr)
        return;
    // The caret shows which field takes the typing.
    const std::string caret = Focused() ? "|" : "";
    label->SetText(value_.empty() && !Focused() ? placeholder_ : value_ + caret);
}

}  // namespace engine
