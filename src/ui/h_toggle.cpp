/*
 * Turns a click on its object into a request to the group, and draws whatever state it is then
 * given. OnClick never changes isOn itself: the group's ToggleClick calls back into ChangeStatus
 * on the toggles concerned. SetParts has to come before a state change for that change to be
 * visible.
 */
#include "ui/h_toggle.h"

#include "engine/graphics.h"
#include "engine/scene_object.h"
#include "engine/widgets.h"
#include "ui/h_toggle_group.h"
#include "ui/x_button.h"

namespace Morvik::Spider::UI {

// Each part may be null and then becomes an empty reference, which the drawing code skips. Nothing
// is redrawn here; the new parts follow the state at the next ChangeStatus or DisableToggle.
void HToggle::SetParts(const Parts& parts) {
    OnGo = parts.onGo ? parts.onGo->Handle() : engine::Ref<engine::SceneObject>();
    OffGo = parts.offGo ? parts.offGo->Handle() : engine::Ref<engine::SceneObject>();
    DisableGo = parts.disableGo ? parts.disableGo->Handle() : engine::Ref<engine::SceneObject>();
    TextToChangeColor = parts.textToChangeColor ? parts.textToChangeColor->Handle<engine::Text>()
                                                : engine::Ref<engine::Text>();
    OnTextColor = parts.onTextColor;
    OffTextColor = parts.offTextColor;
}

void HToggle::OnCreated() {
    // The click of the button on the same object: our XButton when there is one, else the
    // engine's relay.
    if (auto* button = Object().GetComponent<XButton>()) {
        clickToken_ = button->AddOnClicked([this](XButton&) { OnClick(); });
        viaXButton_ = true;
        subscribed_ = true;
    } else if (auto* relay = Object().GetComponent<engine::Clickable>()) {
        clickToken_ = relay->OnClick.Subscribe([this](const engine::PointerData&) { OnClick(); });
        subscribed_ = true;
    }
}

// The token belongs to whichever source OnCreated subscribed to, so viaXButton_ picks the same one
// again. Telling the group keeps its list free of a pointer to this toggle.
void HToggle::OnDestroyed() {
    if (subscribed_) {
        if (viaXButton_) {
            if (auto* button = Object().GetComponent<XButton>())
                button->RemoveOnClicked(clickToken_);
        } else if (auto* relay = Object().GetComponent<engine::Clickable>()) {
            relay->OnClick.Unsubscribe(clickToken_);
        }
    }
    if (hToggleGroup != nullptr && !hToggleGroup->IsDestroyed())
        hToggleGroup->Forget(this);
}

void HToggle::Show(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (engine::SceneObject* o = object.Get())
        o->SetActive(shown);
}

void HToggle::ChangeStatus(bool _isOn) {
    isOn = _isOn;
    Show(DisableGo, false);
    Show(OnGo, isOn);
    Show(OffGo, !isOn);
    if (engine::Text* text = TextToChangeColor.Get()) {
        // DisableToggle hides the label, so it has to be switched on again here.
        text->Object().SetActive(true);
        text->SetColor(isOn ? OnTextColor : OffTextColor);
    }
}

// isOn is left alone while disabled, so enabling the toggle again redraws the state it had.
void HToggle::DisableToggle(bool _isDisable) {
    isDisable = _isDisable;
    if (!isDisable) {
        ChangeStatus(isOn);
        return;
    }
    Show(DisableGo, true);
    Show(OnGo, false);
    Show(OffGo, false);
    if (engine::Text* text = TextToChangeColor.Get())
        text->Object().SetActive(false);
}

// The disabled state is checked here, before the group is involved; the group's ToggleClick does
// not look at it.
void HToggle::OnClick() {
    if (isDisable || hToggleGroup == nullptr)
        return;
    hToggleGroup->ToggleClick(this, true, true);
}

}  // namespace Morvik::Spider::UI
