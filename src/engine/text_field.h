#pragma once
// TextField: a one-line text entry on a scene object.
//
//   SetLabel(text)      the Text that shows the value (or the placeholder while empty)
//   Value / SetValue    the entered text (UTF-8)
//   Focus / Blur        a click focuses the field; focusing one field blurs the one before
//   OnValueChanged      raised after every typed character or erasure
//
// While focused it takes the frame's typed characters and Backspace, and the engine keeps the
// platform's text entry on (so letter keys type instead of firing shortcuts). A field that is
// disabled or destroyed gives up the focus. The object needs a hit-testable graphic to be
// clicked, as every control does.
#include <cstddef>
#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/input.h"
#include "engine/ref.h"

namespace engine {

class Text;

class TextField : public Component, public IPointerClickHandler {
  public:
    void SetLabel(Text& label);
    [[nodiscard]] const std::string& Value() const { return value_; }
    void SetValue(std::string value);
    void SetPlaceholder(std::string placeholder);
    // The longest value in characters; typing beyond it is ignored.
    void SetMaxLength(std::size_t characters) { maxLength_ = characters; }

    void Focus();
    void Blur();
    [[nodiscard]] bool Focused() const;
    // The field that has the focus, or null.
    [[nodiscard]] static TextField* Current();

    Event<const std::string&> OnValueChanged;

    void OnPointerClick(const PointerData&) override { Focus(); }

  protected:
    void OnFrame() override;
    void OnDisabled() override { Blur(); }
    void OnDestroyed() override { Blur(); }

  private:
    void Show();

    Ref<Text> label_;
    std::string value_;
    std::string placeholder_;
    std::size_t maxLength_ = 40;
};

}  // namespace engine
