#pragma once
// DayToggle: one day cell of the calendar grid, a toggle that is on while its day is selected.
// A tap selects it: the press, and the release while the pointer is still on the cell, of an
// active, interactable cell raise onDateSelected with the cell's date. A tap never switches a
// selected cell off, and a swipe that starts on a cell turns the page without selecting it.
#include <optional>
#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/input.h"
#include "engine/ref.h"
#include "model/date_time.h"

namespace engine {
class Clickable;
class SceneObject;
class Text;
}  // namespace engine

namespace Morvik::Spider::Popup {

class DatePicker;
class DailyStatus;

class DayToggle final : public engine::Component {
  public:
    std::optional<Utils::DateTime> m_dateTime;
    engine::Ref<DatePicker> datePicker;
    engine::Event<std::optional<Utils::DateTime>> onDateSelected;

    // The day-number label and the object shown while the cell is on.
    void SetParts(engine::Text* label, engine::SceneObject* selectedMark);

    void SetText(const std::string& text);
    void ClearText() { SetText({}); }
    [[nodiscard]] std::string GetText() const;
    [[nodiscard]] const std::optional<Utils::DateTime>& dateTime() const { return m_dateTime; }
    [[nodiscard]] bool IsOn() const { return isOn_; }
    void SetIsOn(bool on);
    [[nodiscard]] bool Interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    [[nodiscard]] DailyStatus* Status() const;

  protected:
    void OnCreated() override;

  private:
    void PointerDown();
    void PointerEnter();
    void PointerExit();
    void PointerUp(const engine::PointerData& data);

    bool isPointerIn = false;
    bool isPointerDown = false;
    engine::Ref<engine::Clickable> trigger;
    engine::Ref<engine::Text> label_;
    engine::Ref<engine::SceneObject> selectedMark_;
    bool isOn_ = false;
    bool interactable_ = true;
};

}  // namespace Morvik::Spider::Popup
