#pragma once
// PopupToolsAdmin: the developer's admin popup (kind ToolsAdmin), only in a --developer run.
// Three text inputs and four buttons:
//   delete user        asks the cloud backup to replace the player's stored record with a new one
//   load map           suit count (1, 2, anything else 4) and deal name: starts that deal (a
//                      deal that cannot be read leaves the board and shows the loader's notice)
//   change cinematic   the cinematic the next win plays (capped at 9), then "Change completed"
//   close
// An input that is not a whole number makes its action stop with a log line.
#include <any>
#include <optional>
#include <string>
#include <vector>

#include "engine/ref.h"
#include "engine/scene.h"
#include "ui/popup_base.h"

namespace engine {
class TextField;
class Text;
}  // namespace engine
namespace Morvik::Spider::UI {
class XButton;
}

namespace Morvik::Spider::Tools {

class PopupToolsAdmin final : public Popup::PopupBase {
  public:
    static constexpr int kMaxCinematicIndex = 9;
    static constexpr const char* kChangedNotice = "Change completed";
    static constexpr float kNoticeSeconds = 2;

    [[nodiscard]] static engine::Template MakeTemplate();

    void OnCustomShow(const std::vector<std::any>& data) override;
    void OnCustomHide() override;
    void OnCustomUpdate() override;

    void OnDeleteUserClick();
    void OnLoadMapClick();
    void OnChangeCinematicClick();
    void OnCloseClick();

    // The deal file a suit count and a deal name name ("Data/Type4/" for any count but 1, 2).
    [[nodiscard]] static std::string MapPath(int suits, const std::string& name);
    // The whole text as a whole number, or nothing.
    [[nodiscard]] static std::optional<int> ParseWhole(const std::string& text);

    [[nodiscard]] engine::TextField* InputIndexCinematic() const {
        return _inputIndexCinematic.Get();
    }
    [[nodiscard]] engine::TextField* InputTypeCard() const { return _inputTypeCard.Get(); }
    [[nodiscard]] engine::TextField* InputNameMap() const { return _inputNameMap.Get(); }
    [[nodiscard]] UI::XButton* DeleteUserButton() const { return _btnDeleteUser.Get(); }
    [[nodiscard]] UI::XButton* LoadMapButton() const { return _btnLoadMap.Get(); }
    [[nodiscard]] UI::XButton* ChangeCinematicButton() const { return _btnChangeCinematic.Get(); }
    [[nodiscard]] UI::XButton* CloseButton() const { return _btnClose.Get(); }

  private:
    void Build();

    engine::Ref<engine::TextField> _inputIndexCinematic, _inputTypeCard, _inputNameMap;
    engine::Ref<UI::XButton> _btnDeleteUser, _btnLoadMap, _btnChangeCinematic, _btnClose;
    engine::Ref<engine::SceneObject> panel_;
};

}  // namespace Morvik::Spider::Tools
