#pragma once
// HToggle: one two-state choice of an exclusive group (the themes dialog's tabs). It shows one
// of three optional objects (on, off, disabled) and tints an optional label; a click goes to its
// group, which decides what is on.
#include "engine/component.h"
#include "engine/draw_list.h"
#include "engine/event.h"
#include "engine/ref.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace Morvik::Spider::UI {

class HToggleGroup;

class HToggle final : public engine::Component {
  public:
    struct Parts {
        engine::SceneObject* onGo = nullptr;
        engine::SceneObject* offGo = nullptr;
        engine::SceneObject* disableGo = nullptr;
        engine::Text* textToChangeColor = nullptr;
        engine::Color onTextColor = engine::Color::White();
        engine::Color offTextColor{0.6f, 0.6f, 0.6f, 1};
    };
    void SetParts(const Parts& parts);

    void ChangeStatus(bool _isOn);
    void DisableToggle(bool _isDisable);
    void OnClick();

    [[nodiscard]] bool IsOn() const { return isOn; }
    [[nodiscard]] bool IsDisabled() const { return isDisable; }
    [[nodiscard]] HToggleGroup* Group() const { return hToggleGroup; }
    void SetGroup(HToggleGroup* group) { hToggleGroup = group; }

  protected:
    void OnCreated() override;
    void OnDestroyed() override;

  private:
    static void Show(const engine::Ref<engine::SceneObject>& object, bool shown);

    bool isDisable = false;
    bool isOn = false;
    engine::Ref<engine::SceneObject> OnGo, OffGo, DisableGo;
    engine::Color OnTextColor = engine::Color::White();
    engine::Color OffTextColor{0.6f, 0.6f, 0.6f, 1};
    engine::Ref<engine::Text> TextToChangeColor;
    HToggleGroup* hToggleGroup = nullptr;
    engine::EventToken clickToken_ = 0;
    bool viaXButton_ = false;
    bool subscribed_ = false;
};

}  // namespace Morvik::Spider::UI
