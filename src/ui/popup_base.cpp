/*
 * Fades a popup in and out by animating the alpha of its opacity group, with input switched off
 * for the duration. Both directions share one tween handle, which is also what IsFading reports.
 * Without a group the popup appears or disappears at once, and the completion callback still runs.
 */
#include "ui/popup_base.h"

#include "engine/graphics.h"
#include "engine/scene_object.h"

namespace Morvik::Spider::Popup {

void PopupBase::SetCanvasGroup(engine::OpacityGroup* group) {
    canvasGroup =
        group ? group->Handle<engine::OpacityGroup>() : engine::Ref<engine::OpacityGroup>();
}

// A group given through SetCanvasGroup beforehand is kept. OnCustomAwake comes last, so overrides
// can already use CanvasGroup.
void PopupBase::OnCreated() {
    if (!canvasGroup)
        if (auto* group = Object().GetComponent<engine::OpacityGroup>())
            canvasGroup = group->Handle<engine::OpacityGroup>();
    OnCustomAwake();
}

void PopupBase::FadeIn(float timeFade, std::function<void()> onCompleted) {
    // An earlier fade is finished first, so two tweens do not drive the same alpha.
    _tweenFade.Complete();
    engine::OpacityGroup* group = canvasGroup.Get();
    Object().SetActive(true);
    if (group == nullptr) {
        if (onCompleted)
            onCompleted();
        return;
    }
    group->SetAlpha(0);
    group->SetInteractable(false);
    engine::Ref<engine::OpacityGroup> handle = canvasGroup;
    _tweenFade = engine::Tween::Fade(*group, 1, timeFade)
                     .SetEase(engine::Ease::Linear)
                     .SetTarget(Object())
                     .OnComplete([handle, onCompleted = std::move(onCompleted)] {
                         // The group is looked up again because it may have been destroyed while
                         // the tween ran.
                         if (engine::OpacityGroup* g = handle.Get())
                             g->SetInteractable(true);
                         if (onCompleted)
                             onCompleted();
                     })
                     .Start();
}

void PopupBase::FadeOut(std::function<void()> onCompleted) {
    _tweenFade.Complete();
    engine::OpacityGroup* group = canvasGroup.Get();
    engine::Ref<engine::SceneObject> self = Object().Handle();
    if (group == nullptr) {
        if (onCompleted)
            onCompleted();
        Object().SetActive(false);
        return;
    }
    group->SetAlpha(1);
    group->SetInteractable(false);
    engine::Ref<engine::OpacityGroup> handle = canvasGroup;
    _tweenFade = engine::Tween::Fade(*group, 0, kFadeOutSeconds)
                     .SetEase(engine::Ease::OutCirc)
                     .SetTarget(Object())
                     .OnComplete([handle, self, onCompleted = std::move(onCompleted)] {
                         if (engine::OpacityGroup* g = handle.Get())
                             g->SetInteractable(true);
                         // The callback runs before the object is deactivated, so the manager's
                         // OnCustomHide step sees the popup still active. `self` is checked
                         // afterwards in case the callback destroyed it.
                         if (onCompleted)
                             onCompleted();
                         if (engine::SceneObject* o = self.Get())
                             o->SetActive(false);
                     })
                     .Start();
}

}  // namespace Morvik::Spider::Popup
