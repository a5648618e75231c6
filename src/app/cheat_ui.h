#pragma once
// CheatUI: the developer's cheat panel, a small overlay (only in a --developer run) that starts
// hidden. ShowCheat writes the current level into its text input and shows or hides it.
//
//   CheatWin          installs the near-win board, then ShowCheat
//   Cheat1Level(txt)  sets the level typed (only while below the top level), then ShowCheat
//   InCrease1level    one level more
//   CheatTrophy       one trophy more
// A level that is not a whole number changes nothing (log line).
#include <string>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class SceneObject;
class TextField;
}  // namespace engine
namespace Morvik::Spider::UI {
class XButton;
}

namespace Morvik::Spider::Tools {

class CheatUI final : public engine::Component {
  public:
    // Builds the panel on its own canvas under `object`.
    static CheatUI& Build(engine::SceneObject& object);
    [[nodiscard]] static CheatUI* Instance();

    void ShowCheat();
    void CheatWin();
    void Cheat1Level(const std::string& txt);
    void InCrease1level();
    void CheatTrophy();

    [[nodiscard]] bool IsShown() const;
    [[nodiscard]] engine::TextField* LevelInput() const { return txtCurrentLevel.Get(); }
    [[nodiscard]] UI::XButton* WinButton() const { return btnWin_.Get(); }
    [[nodiscard]] UI::XButton* SetLevelButton() const { return btnSetLevel_.Get(); }
    [[nodiscard]] UI::XButton* AddLevelButton() const { return btnAddLevel_.Get(); }
    [[nodiscard]] UI::XButton* TrophyButton() const { return btnTrophy_.Get(); }

  protected:
    void OnCreated() override;
    void OnDestroyed() override;

  private:
    engine::Ref<engine::SceneObject> root;
    engine::Ref<engine::TextField> txtCurrentLevel;
    engine::Ref<UI::XButton> btnWin_, btnSetLevel_, btnAddLevel_, btnTrophy_;
    std::vector<std::pair<engine::Ref<UI::XButton>, std::string>> labels_;
};

}  // namespace Morvik::Spider::Tools
