/*
 * Turns raw pointer events on a day cell into selections. Creation subscribes to the object's
 * Clickable, and the handlers keep two flags, pressed and pointer inside, that the release reads
 * to tell a tap from a drag or a cancelled press. An accepted tap changes the on state first,
 * through the picker's group when there is one, and only then raises the cell's date.
 */
#include "ui/popups/day_toggle.h"

#include "engine/graphics.h"
#include "engine/scene_object.h"
#include "engine/widgets.h"
#include "ui/popups/daily_status.h"
#include "ui/popups/date_picker.h"

namespace Morvik::Spider::Popup {

void DayToggle::SetParts(engine::Text* label, engine::SceneObject* selectedMark) {
    label_ = label ? label->Handle<engine::Text>() : engine::Ref<engine::Text>{};
    selectedMark_ = selectedMark ? selectedMark->Handle() : engine::Ref<engine::SceneObject>{};
    // Applies the stored state again, so that a mark attached after SetIsOn is shown or hidden to
    // match it.
    SetIsOn(isOn_);
}

void DayToggle::OnCreated() {
    // A Clickable already on the object is reused; one is added only when there is none.
    engine::Clickable* relay = Object().GetComponent<engine::Clickable>();
    if (!relay)
        relay = &Object().AddComponent<engine::Clickable>();
    trigger = relay->Handle<engine::Clickable>();
    auto self = Handle<DayToggle>();
    relay->OnDown.Subscribe([self](const engine::PointerData&) {
        if (DayToggle* t = self.Get())
            t->PointerDown();
    });
    relay->OnEnter.Subscribe([self](const engine::PointerData&) {
        if (DayToggle* t = self.Get())
            t->PointerEnter();
    });
    relay->OnExit.Subscribe([self](const engine::PointerData&) {
        if (DayToggle* t = self.Get())
            t->PointerExit();
    });
    relay->OnUp.Subscribe([self](const engine::PointerData& d) {
        if (DayToggle* t = self.Get())
            t->PointerUp(d);
    });
}

void DayToggle::PointerDown() {
    isPointerIn = true;
    isPointerDown = true;
}

void DayToggle::PointerEnter() {
    // Entering counts only during a press that began here: press, leave, return and release is
    // still a tap, while sliding in from elsewhere is not.
    if (isPointerDown)
        isPointerIn = true;
}

void DayToggle::PointerExit() {
    if (isPointerDown)
        isPointerIn = false;
}

void DayToggle::PointerUp(const engine::PointerData& data) {
    // A release handed over because the pager took the pointer for a swipe is no tap.
    const bool tapped = isPointerDown && isPointerIn && !data.dragging;
    // Both flags are cleared before the checks below, so a refused release leaves no press behind.
    isPointerIn = false;
    isPointerDown = false;
    if (!tapped || !Object().ActiveInHierarchy() || !Enabled() || !interactable_)
        return;
    // The cells of one month form a group: the tapped one comes on (it stays on when it already
    // was) and the others go off.
    if (DatePicker* picker = datePicker.Get())
        picker->SelectToggle(*this);
    else
        SetIsOn(true);
    onDateSelected.Raise(m_dateTime);
}

void DayToggle::SetText(const std::string& text) {
    if (engine::Text* t = label_.Get())
        t->SetText(text);
}

std::string DayToggle::GetText() const {
    const engine::Text* t = label_.Get();
    return t ? t->GetText() : std::string();
}

void DayToggle::SetIsOn(bool on) {
    isOn_ = on;
    if (engine::SceneObject* mark = selectedMark_.Get())
        mark->SetActive(on);
}

DailyStatus* DayToggle::Status() const {
    return Object().GetComponent<DailyStatus>();
}

}  // namespace Morvik::Spider::Popup
