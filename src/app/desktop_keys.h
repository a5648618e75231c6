#pragma once
// DesktopKeys: the keyboard shortcuts of the desktop game. Ctrl+Z undo, H hint and Ctrl+N new
// deal do what the HUD's buttons do and only when those would take a press (no popup open, the
// controller's buttons unlocked); O turns the board between portrait and landscape (and keeps
// the choice), F11 switches full screen. Escape is the back key, handled by the popup manager.
// In a --developer run F9 opens the admin popup, F10 shows or hides the cheat panel and W (with
// the board free) installs the board one move from a win.
#include "engine/component.h"

namespace engine {
class Input;
}

namespace Morvik::Spider {

struct AppContext;

class DesktopKeys final : public engine::Component {
  public:
    explicit DesktopKeys(AppContext& context) : context_(context) {}

  protected:
    void OnFrame() override;

  private:
    [[nodiscard]] bool BoardTakesInput() const;
    void ToggleOrientation();
    void DeveloperKeys(const engine::Input& input);

    AppContext& context_;
    bool fullScreen_ = false;
};

}  // namespace Morvik::Spider
