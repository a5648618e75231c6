#pragma once
// PopupManager: every dialog goes through it. It keeps the open popups on a stack, makes each
// kind of popup once from its template and reuses it, plays the opening and closing sounds,
// closes the top popup on the back key (or asks whether to quit when none is open), owns the
// full-screen input blocker the controller raises, and watches the screen size.
//
//   RegisterPopup       the template of a kind and the root it is created under
//   ShowPopup           push and show (a kind already on the stack is not pushed again)
//   HidePopup(sound)    close the top popup; HidePopup(kind, sound) the named kind
//   HideAllPopup, TotalPopupOnStack, GetPopupOnTopStack, IsOnStack
//   UpdateResolution    the popup canvas follows the screen's shape
//
// Several message boxes may be open at once; every other kind has one instance.
#include <any>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "controller/popup_manager.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/scene.h"

namespace engine {
class CanvasScaler;
class SceneObject;
}  // namespace engine

namespace Morvik::Spider::Popup {

class PopupBase;

struct PopupItem {
    PopupType popupType = PopupType::MessageBox;
    int IndexCanvas = 0;
    engine::Ref<PopupBase> popupBase;
};

// The enumeration name of a kind ("Popup_Setting"), or its number for an unknown value.
[[nodiscard]] std::string PopupTypeName(PopupType type);

class PopupManager final : public engine::Component {
  public:
    static constexpr engine::Vec2 kPortraitReference{1080, 1920};
    static constexpr engine::Vec2 kLandscapeReference{1080, 1300};
    static constexpr int kCanvasSortingOrder = 50;

    // The manager of the gameplay scene, or null.
    [[nodiscard]] static PopupManager* Instance();

    // An authored entry: the template of a kind and the root index it is created under.
    void RegisterPopup(PopupType type, engine::Template popupTemplate, int indexCanvas = 0);

    PopupBase* ShowPopup(PopupType popupType, std::vector<std::any> data);
    void HidePopup(bool isPlaySound);
    // Closes the topmost popup of this kind wherever it is on the stack; false (logged) when
    // none is open.
    bool HidePopup(PopupType kind, bool isPlaySound);
    void HideAllPopup();
    [[nodiscard]] int TotalPopupOnStack() const;
    [[nodiscard]] PopupBase* GetPopupOnTopStack() const;
    [[nodiscard]] bool IsOnStack(PopupType kind) const;
    void UpdateResolution();

    // What "quit" does once the player confirms it (the application installs it).
    std::function<void()> QuitAction;

    [[nodiscard]] bool IsShowingPopup() const { return isShowingPopup; }
    [[nodiscard]] bool IsHidingPopup() const { return _isHidingPopup; }
    [[nodiscard]] engine::SceneObject* BlockPanel() const { return _blockPannel.Get(); }
    [[nodiscard]] engine::SceneObject* Root(int index) const;
    [[nodiscard]] engine::Vec2 Resolution() const { return resolution; }
    [[nodiscard]] int InstanceCount() const { return static_cast<int>(poolPopupItem.size()); }

  protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void OnFrame() override;

  private:
    void BuildCanvas();
    void OnBlockPannel(bool isBlock);
    void HandleBackKey();
    void AskToQuit();
    void ApplyReferenceResolution();
    void FinishHide(PopupBase& popup, bool isPlaySound);
    void PlaySound(bool open) const;
    [[nodiscard]] PopupBase* FindInstance(PopupType type) const;
    [[nodiscard]] PopupBase* CreateInstance(PopupType type);

    engine::Ref<engine::SceneObject> _blockPannel;
    std::vector<engine::Ref<engine::SceneObject>> _listRootPosInstantiate;
    bool isShowingPopup = false;
    std::vector<PopupItem> popupItems;
    std::map<PopupType, engine::Template> popupDic;
    std::vector<engine::Ref<PopupBase>> stackPopupBase;  // back = top
    std::vector<PopupItem> poolPopupItem;
    engine::Vec2 resolution;
    engine::Ref<engine::CanvasScaler> canvasScaler;
    bool _isHidingPopup = false;
    // Popups whose closing fade is still running.
    std::vector<engine::Ref<PopupBase>> hiding_;
    engine::Ref<PopupBase> lastPopup;
    engine::Ref<engine::SceneObject> canvasObject_;
    std::uint64_t blockToken_ = 0;
    bool blockSubscribed_ = false;
};

}  // namespace Morvik::Spider::Popup
