#pragma once
// DailyStatus: the mark of one calendar cell. A cell is hidden (its date lies outside the month
// shown), disabled (a day after today), done (the day is solved: the crown shows) or undone
// (playable and not solved yet). "Today" is the controller's CurrentTime, fixed at start-up.
//
// The cell keeps its month's record and the day's index in it rather than a copy of the day,
// so ReloadData sees a day solved since the cell was drawn.
#include "engine/component.h"
#include "engine/draw_list.h"
#include "engine/ref.h"
#include "model/data_challenge_year.h"
#include "model/date_time.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace Morvik::Spider::Popup {

class DailyStatus final : public engine::Component {
  public:
    enum class State { Hidden, Disabled, Done, Undone };

    // The three marks (shown or hidden whole) and the day-number label.
    void SetParts(engine::SceneObject* done, engine::SceneObject* enable,
                  engine::SceneObject* disable, engine::Text* label);

    // `dayIndex` is the day's entry in `month` (-1 when the cell has no record); stores and
    // reloads.
    void InitData(Data::DataChallengeMonthRef month, int dayIndex, const Utils::DateTime& dateTime,
                  const Utils::DateTime& referenceDateTime);
    void ReloadData();
    void ChangetoHidden();
    void ChangetoDisable();
    void ChangetoDoneCheckMark();
    void ChangetoUndoneCheckMark();

    [[nodiscard]] State CurrentState() const { return state_; }
    // The day's record, or null when the cell has none (or the index lies past the month's
    // days).
    [[nodiscard]] const Data::DataChallenge* Record() const;
    [[nodiscard]] const Utils::DateTime& DateTime() const { return dateTime; }

  private:
    void Show(bool done, bool enable, bool disable, engine::Color label);

    engine::Ref<engine::SceneObject> Done, Enable, Disable;
    engine::Ref<engine::Text> Label;
    Data::DataChallengeMonthRef month_;
    int dayIndex_ = -1;
    Utils::DateTime dateTime;
    Utils::DateTime referenceDateTime;
    State state_ = State::Hidden;
};

}  // namespace Morvik::Spider::Popup
