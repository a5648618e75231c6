#pragma once
// Xlabel: a text label that shows the localised text of its key and follows language changes.
// A key without a text leaves the label as it is (the authored text stays).
#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/ref.h"

namespace engine {
class Text;
}

namespace Morvik::Solitaire::UI {

class Xlabel final : public engine::Component {
  public:
    Xlabel() = default;
    explicit Xlabel(std::string key) : key(std::move(key)) {}

    [[nodiscard]] const std::string& Key() const { return key; }
    // Looks the new key up at once.
    void SetKey(std::string value);
    [[nodiscard]] std::string Text() const;
    void SetText(std::string value);
    void setValue();

  protected:
    void OnEnabled() override { setValue(); }
    void OnFirstFrame() override;
    void OnDestroyed() override;

  private:
    engine::Text* Label();

    engine::Ref<engine::Text> textLabel;
    std::string key;
    engine::EventToken languageToken_ = 0;
    bool subscribed_ = false;
};

}  // namespace Morvik::Solitaire::UI
