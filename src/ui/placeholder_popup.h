#pragma once
// PlaceholderPopup: the stand-in every kind of popup shows until its own screen exists: a dimmed
// backdrop that keeps the pointer off the board, a panel with the popup's title (localised where
// the table has one) and a close button. A notification shows its localised title and text and
// its yes / no buttons, which close it and then run their actions (the quit confirmation relies
// on this).
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "engine/ref.h"
#include "engine/scene.h"
#include "ui/popup_base.h"

namespace engine {
class Text;
}

namespace Morvik::Spider::UI {
class XButton;
}

namespace Morvik::Spider::Popup {

class PlaceholderPopup final : public PopupBase {
  public:
    // The template of the stand-in for one kind.
    [[nodiscard]] static engine::Template MakeTemplate(PopupType type);
    // The title text shown for a kind: its localised title when the table has one, else its name.
    [[nodiscard]] static std::string TitleOf(PopupType type);

    [[nodiscard]] std::string Title() const;
    [[nodiscard]] std::string Body() const;
    [[nodiscard]] UI::XButton* CloseButton() const { return close_.Get(); }
    [[nodiscard]] UI::XButton* YesButton() const { return yes_.Get(); }
    [[nodiscard]] UI::XButton* NoButton() const { return no_.Get(); }

    void OnCustomShow(const std::vector<std::any>& data) override;
    void OnCustomHide() override {}

  private:
    void Build();
    void ShowNotification(const std::vector<std::any>& data);
    void Answer(const std::function<void()>& action);

    engine::Ref<engine::Text> title_;
    engine::Ref<engine::Text> body_;
    engine::Ref<UI::XButton> close_, yes_, no_;
    std::function<void()> yesAction_, noAction_;
};

}  // namespace Morvik::Spider::Popup
