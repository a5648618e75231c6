/*
 * Runs the life of popups on a canvas of its own. ShowPopup takes an instance from the pool or
 * creates one from its registered template, then pushes it on the stack. Hiding takes it off the
 * stack at once, while hiding_ tracks it until its fade ends, so a popup can be closed for the
 * stack yet still visible. Instances stay in the pool for the next showing. Each frame polls the
 * back key and the screen size.
 */
#include "ui/popup_manager.h"

#include <algorithm>
#include <sstream>

#include "app/h_event_system.h"
#include "assets/scene_object_utils.h"
#include "controller/game_controller.h"
#include "engine/canvas.h"
#include "engine/graphics.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "ui/popup_base.h"
#include "ui/sound_manager.h"

namespace Morvik::Spider::Popup {

namespace {
// A function-local static, created on first use, that Instance, OnCreated and OnDestroyed share.
// It holds a reference, so Instance gives null when there is no live manager.
engine::Ref<PopupManager>& Current() {
    static engine::Ref<PopupManager> current;
    return current;
}
}  // namespace

// These strings also serve as template names and as the start of title keys, so changing one
// changes which translation is found. A value without a case is written in hexadecimal: 42 becomes
// "PopupType(0x2a)".
std::string PopupTypeName(PopupType type) {
    switch (type) {
        case PopupType::MessageBox:
            return "MessageBox";
        case PopupType::Popup_Result:
            return "Popup_Result";
        case PopupType::Popup_Setting:
            return "Popup_Setting";
        case PopupType::Popup_Menu:
            return "Popup_Menu";
        case PopupType::Popup_Theme:
            return "Popup_Theme";
        case PopupType::Popup_DailyChallenge:
            return "Popup_DailyChallenge";
        case PopupType::Popup_Notifcation:
            return "Popup_Notifcation";
        case PopupType::Popup_Leaderboard:
            return "Popup_Leaderboard";
        case PopupType::Popup_HowToPlay:
            return "Popup_HowToPlay";
        case PopupType::Popup_Profile:
            return "Popup_Profile";
        case PopupType::ToolsAdmin:
            return "ToolsAdmin";
    }
    std::ostringstream out;
    out << "PopupType(0x" << std::hex << static_cast<unsigned>(type) << ")";
    return out.str();
}

PopupManager* PopupManager::Instance() {
    return Current().Get();
}

void PopupManager::OnCreated() {
    if (Current() && !Current().Is(this)) {
        engine::Log::Warning("PopupManager: a second manager was created; it removes itself");
        GetScene().Destroy(Object());
        // Leaves before building or subscribing, so the duplicate has nothing to undo.
        return;
    }
    Current() = Handle<PopupManager>();
    // The canvas comes before UpdateResolution, which needs its scaler to apply the reference
    // size.
    BuildCanvas();
    // The callback captures a bare `this`, so OnDestroyed has to unsubscribe with this token
    // before the manager goes away.
    blockToken_ = MVC::GameController::Instance().OnBlockPannel.Subscribe(
        [this](bool isBlock) { OnBlockPannel(isBlock); });
    blockSubscribed_ = true;
    UpdateResolution();
}

void PopupManager::OnDestroyed() {
    // A rejected duplicate stops here and leaves the running manager's registration alone.
    if (!Current().Is(this))
        return;
    if (blockSubscribed_)
        MVC::GameController::Instance().OnBlockPannel.Unsubscribe(blockToken_);
    blockSubscribed_ = false;
    // The canvas was created without a parent, so it does not go away with the manager's own
    // object.
    if (engine::SceneObject* canvas = canvasObject_.Get())
        GetScene().Destroy(*canvas);
    Current().Reset();
}

void PopupManager::BuildCanvas() {
    engine::Scene& scene = GetScene();
    engine::SceneObject& canvas = scene.CreateObject("PopupCanvas");
    canvas.AddComponent<engine::Canvas>().SetSortingOrder(kCanvasSortingOrder);
    auto& scaler = canvas.AddComponent<engine::CanvasScaler>();
    scaler.SetReferenceResolution(kPortraitReference);
    scaler.SetMatchWidthOrHeight(0.5f);
    canvasScaler = scaler.Handle<engine::CanvasScaler>();
    canvasObject_ = canvas.Handle();

    engine::SceneObject& root = scene.CreateObject("PopupRoot", &canvas);
    root.Transform().StretchToParent();
    // This is the one root added, at index 0, which is also the default index of RegisterPopup.
    _listRootPosInstantiate.push_back(root.Handle());

    // The blocker is transparent: it only keeps the pointer off everything beneath it.
    engine::SceneObject& blocker = scene.CreateObject("BlockPannel", &canvas);
    blocker.Transform().StretchToParent();
    blocker.AddComponent<engine::UiImage>().SetColor(engine::Color::Clear());
    blocker.SetActive(false);
    _blockPannel = blocker.Handle();
}

// Gives null for an index out of range as well as for a root that has been destroyed.
engine::SceneObject* PopupManager::Root(int index) const {
    if (index < 0 || index >= static_cast<int>(_listRootPosInstantiate.size()))
        return nullptr;
    return _listRootPosInstantiate[static_cast<std::size_t>(index)].Get();
}

// Only records the template and its root index. Nothing is created until the kind is first shown.
void PopupManager::RegisterPopup(PopupType type, engine::Template popupTemplate, int indexCanvas) {
    popupItems.push_back({type, indexCanvas, {}});
    popupDic[type] = std::move(popupTemplate);
}

void PopupManager::OnBlockPannel(bool isBlock) {
    engine::SceneObject* blocker = _blockPannel.Get();
    if (blocker == nullptr)
        return;
    if (isBlock) {
        // The blocker is a sibling of PopupRoot, not of the popups, so moving it last puts it
        // above every open popup too.
        blocker->SetAsLastSibling();
        blocker->SetActive(true);
    } else {
        blocker->SetAsFirstSibling();
        blocker->SetActive(false);
    }
}

void PopupManager::PlaySound(bool open) const {
    if (Sound::SoundManager* sound = Sound::SoundManager::Instance())
        sound->PlaySoundFx(open ? Sound::TypeSound::open_popup : Sound::TypeSound::close_popup);
}

// Pool entries whose popup has been destroyed are passed over, so a fresh instance can be made for
// that kind.
PopupBase* PopupManager::FindInstance(PopupType type) const {
    for (const PopupItem& item : poolPopupItem) {
        PopupBase* popup = item.popupBase.Get();
        if (item.popupType != type || popup == nullptr)
            continue;
        // Message boxes may stack: only a closed one is reused.
        if (type == PopupType::MessageBox && popup->Object().ActiveSelf())
            continue;
        return popup;
    }
    return nullptr;
}

// Gives null, with an error logged, when the kind has no template, the template has no build
// function, the root is missing or the result carries no PopupBase.
PopupBase* PopupManager::CreateInstance(PopupType type) {
    const std::string name = PopupTypeName(type);
    const auto entry = popupDic.find(type);
    if (entry == popupDic.end()) {
        engine::Log::Error(name + " not exists!");
        return nullptr;
    }
    if (!entry->second.build) {
        engine::Log::Error(name + ": its popup template is not a valid object");
        return nullptr;
    }
    int indexCanvas = 0;
    for (const PopupItem& item : popupItems) {
        if (item.popupType == type) {
            indexCanvas = item.IndexCanvas;
            break;
        }
    }
    engine::SceneObject* root = Root(indexCanvas);
    if (root == nullptr) {
        engine::Log::Error(name + ": no popup root " + std::to_string(indexCanvas));
        return nullptr;
    }
    engine::SceneObject& instance = GetScene().Instantiate(entry->second, root);
    PopupBase* popup = instance.GetComponent<PopupBase>();
    if (popup == nullptr) {
        engine::Log::Error(name + " instantiate is null!");
        // Without this the useless object would stay under the root.
        GetScene().Destroy(instance);
        return nullptr;
    }
    // Only an instance that passed all checks enters the pool, where FindInstance can offer it
    // again.
    poolPopupItem.push_back({type, 0, popup->Handle<PopupBase>()});
    return popup;
}

// Gives null when the kind is still fading out, is already open or cannot be created, so callers
// must check the result.
PopupBase* PopupManager::ShowPopup(PopupType popupType, std::vector<std::any> data) {
    // Showing a kind while its closing fade still runs would bring it back half faded.
    for (const auto& fading : hiding_) {
        if (const PopupBase* popup = fading.Get();
            popup != nullptr && popup->popupType == popupType)
            return nullptr;
    }
    // A second request for a kind that is open (a double tap on the button that opens it)
    // leaves the one entry it has.
    if (popupType != PopupType::MessageBox && IsOnStack(popupType)) {
        engine::Log::Info(PopupTypeName(popupType) + " is already open");
        return nullptr;
    }
    PopupBase* popup = FindInstance(popupType);
    if (popup == nullptr)
        popup = CreateInstance(popupType);
    if (popup == nullptr) {
        engine::Log::Error("popupBase is null");
        return nullptr;
    }
    stackPopupBase.push_back(popup->Handle<PopupBase>());
    // IsOnStack and HidePopup by kind compare this field, so it has to match the kind requested,
    // whatever the template set.
    popup->popupType = popupType;
    PlaySound(true);
    popup->OnCustomShow(data);
    // Raises a reused popup above the others under its root; its place there dates from an earlier
    // showing.
    popup->Object().SetAsLastSibling();
    isShowingPopup = true;
    return popup;
}

void PopupManager::HidePopup(bool isPlaySound) {
    _isHidingPopup = true;
    if (stackPopupBase.empty()) {
        engine::Log::Info("QueuePopupBase does have not element!");
        // With nothing left to close, an earlier popup may still be fading. If the only popup was
        // closed a moment ago, hiding_ holds it and the flag stays true.
        _isHidingPopup = !hiding_.empty();
        return;
    }
    lastPopup = stackPopupBase.back();
    // The entry goes before the popup is checked, so a destroyed popup cannot block the stack.
    stackPopupBase.pop_back();
    PopupBase* popup = lastPopup.Get();
    if (popup == nullptr) {
        engine::Log::Error("Last popup is null!");
        _isHidingPopup = !hiding_.empty();
        return;
    }
    FinishHide(*popup, isPlaySound);
}

// Searches from the back, so of several open message boxes the topmost is closed.
bool PopupManager::HidePopup(PopupType kind, bool isPlaySound) {
    for (auto it = stackPopupBase.rbegin(); it != stackPopupBase.rend(); ++it) {
        PopupBase* popup = it->Get();
        if (popup == nullptr || popup->popupType != kind)
            continue;
        _isHidingPopup = true;
        lastPopup = *it;
        // A reverse iterator's base lies one element further on, hence the std::next. With the
        // stack Menu, Setting, MessageBox and `it` at Setting, it.base() is MessageBox and
        // std::next(it).base() is Setting. The erase invalidates `it`, so the loop must not
        // continue after it.
        stackPopupBase.erase(std::next(it).base());
        FinishHide(*popup, isPlaySound);
        return true;
    }
    engine::Log::Info("HidePopup: " + PopupTypeName(kind) + " is not open");
    return false;
}

// The popup must already be off the stack. The closing steps in `done` run after the fade, or
// immediately when there is none.
void PopupManager::FinishHide(PopupBase& popup, bool isPlaySound) {
    if (isPlaySound)
        PlaySound(false);
    engine::Ref<PopupBase> handle = popup.Handle<PopupBase>();
    auto done = [this, handle] {
        std::erase_if(hiding_, [&](const engine::Ref<PopupBase>& h) { return h == handle; });
        if (PopupBase* p = handle.Get())
            p->OnCustomHide();
        isShowingPopup = false;
        _isHidingPopup = !hiding_.empty();
    };
    if (popup.AnimDissapear == TypeAnim::FadeOut && popup.Object().ActiveInHierarchy()) {
        // Entered before FadeOut is called, because FadeOut calls back at once when the popup has
        // no opacity group, and `done` must find the entry to remove it.
        hiding_.push_back(handle);
        engine::Ref<PopupManager> self = Handle<PopupManager>();
        // `done` uses the manager through `this`, so it runs only while the manager still exists.
        popup.FadeOut([self, done] {
            if (self)
                done();
        });
        return;
    }
    done();
}

// Each call removes one entry, even one whose popup is gone, so the loop comes to an end. The
// fades overlap rather than wait for each other.
void PopupManager::HideAllPopup() {
    while (!stackPopupBase.empty())
        HidePopup(true);
}

int PopupManager::TotalPopupOnStack() const {
    return static_cast<int>(stackPopupBase.size());
}

// Null means either an empty stack or a top popup that has been destroyed.
PopupBase* PopupManager::GetPopupOnTopStack() const {
    return stackPopupBase.empty() ? nullptr : stackPopupBase.back().Get();
}

// A popup that is fading out has already left the stack and does not count, which is why ShowPopup
// looks through hiding_ separately.
bool PopupManager::IsOnStack(PopupType kind) const {
    return std::any_of(stackPopupBase.begin(), stackPopupBase.end(), [kind](const auto& h) {
        const PopupBase* p = h.Get();
        return p != nullptr && p->popupType == kind;
    });
}

void PopupManager::OnFrame() {
    HandleBackKey();
    const engine::Screen& screen = GetScene().GetScreen();
    const engine::Vec2 now{static_cast<float>(screen.Width()), static_cast<float>(screen.Height())};
    if (now != resolution)
        UpdateResolution();
}

void PopupManager::HandleBackKey() {
    if (!GetScene().GetInput().BackPressed())
        return;
    if (stackPopupBase.empty()) {
        AskToQuit();
        return;
    }
    // A top popup with isCanClose false swallows the key: nothing closes and the quit question is
    // not asked.
    PopupBase* top = GetPopupOnTopStack();
    if (top != nullptr && top->isCanClose)
        HidePopup(true);
}

void PopupManager::AskToQuit() {
    engine::Ref<PopupManager> self = Handle<PopupManager>();
    MVC::GameController::Instance().RequestShowPopupNotificaiton(
        true, "Popup_QuitGame_title", "Popup_QuitGame_key", true, "Popup_QuitGame_no_text",
        "Popup_QuitGame_yes_text",
        [self] {
            // The profile is saved before QuitAction runs, since that may end the application.
            // Without a QuitAction the answer only saves.
            MVC::GameController::Instance().SaveProfileUser();
            if (PopupManager* manager = self.Get(); manager != nullptr && manager->QuitAction)
                manager->QuitAction();
        },
        nullptr);
}

// Applies 1080 by 1920 in portrait and 1080 by 1300 otherwise.
void PopupManager::ApplyReferenceResolution() {
    if (engine::CanvasScaler* scaler = canvasScaler.Get())
        scaler->SetReferenceResolution(GetScene().GetScreen().IsPortrait() ? kPortraitReference
                                                                           : kLandscapeReference);
}

void PopupManager::UpdateResolution() {
    const engine::Screen& screen = GetScene().GetScreen();
    const engine::Vec2 now{static_cast<float>(screen.Width()), static_cast<float>(screen.Height())};
    // Done before the size comparison, so an explicit call refreshes the scaler even when the size
    // is unchanged.
    ApplyReferenceResolution();
    if (now == resolution)
        return;
    // A zero size means nothing was measured yet. The first call, from OnCreated, stores the size
    // and resets the camera but raises no event; a later turn from 1080 by 1920 to 1920 by 1080
    // does raise it.
    const bool first = resolution == engine::Vec2{};
    // Stored before the event is raised, so a listener that calls UpdateResolution again finds no
    // change and does not raise it a second time.
    resolution = now;
    Assets::SceneObjectUtils::ResetCameraAspect();
    if (first)
        return;
    if (HEventSystem* events = HEventSystem::Instance())
        events->OnResolutionChange.Raise();
}

}  // namespace Morvik::Spider::Popup
