/*
 * Decides how one calendar day looks and switches its marks to match. InitData stores the day and
 * ends in ReloadData, which tests the date first and the day's record last, then calls one of the
 * Changeto methods. Those set the state and pass through Show, so the state and the visible parts
 * change together. SetParts should come before InitData, or the marks keep their old look until
 * the next reload.
 */
#include "ui/popups/daily_status.h"

#include "controller/game_controller.h"
#include "engine/graphics.h"
#include "engine/scene_object.h"

namespace Morvik::Spider::Popup {

namespace {
constexpr engine::Color kLabelClear{0, 0, 0, 0};
}  // namespace

void DailyStatus::SetParts(engine::SceneObject* done, engine::SceneObject* enable,
                           engine::SceneObject* disable, engine::Text* label) {
    // A null part leaves an empty handle, which Show skips.
    Done = done ? done->Handle() : engine::Ref<engine::SceneObject>{};
    Enable = enable ? enable->Handle() : engine::Ref<engine::SceneObject>{};
    Disable = disable ? disable->Handle() : engine::Ref<engine::SceneObject>{};
    Label = label ? label->Handle<engine::Text>() : engine::Ref<engine::Text>{};
}

void DailyStatus::InitData(Data::DataChallengeMonthRef month, int dayIndex,
                           const Utils::DateTime& cellDate, const Utils::DateTime& reference) {
    month_ = std::move(month);
    dayIndex_ = dayIndex;
    dateTime = cellDate;
    referenceDateTime = reference;
    ReloadData();
}

// The pointer leads into the month's own list, so use it at once and do not keep it across changes
// to that list.
const Data::DataChallenge* DailyStatus::Record() const {
    if (!month_ || dayIndex_ < 0 ||
        dayIndex_ >= static_cast<int>(month_->ListDayChallengeData.size()))
        return nullptr;
    return &month_->ListDayChallengeData[static_cast<std::size_t>(dayIndex_)];
}

void DailyStatus::ReloadData() {
    if (dateTime.Year() != referenceDateTime.Year() ||
        dateTime.Month() != referenceDateTime.Month()) {
        ChangetoHidden();
        return;
    }
    // A cell dated today at midnight is not later than CurrentTime, so today counts as playable.
    if (dateTime > MVC::GameController::Instance().CurrentTime) {
        ChangetoDisable();
        return;
    }
    const Data::DataChallenge* record = Record();
    // A day without a record falls through to undone.
    if (record && record->IsUnlocked)
        ChangetoDoneCheckMark();
    else
        ChangetoUndoneCheckMark();
}

void DailyStatus::Show(bool done, bool enable, bool disable, engine::Color label) {
    if (engine::SceneObject* o = Done.Get())
        o->SetActive(done);
    if (engine::SceneObject* o = Enable.Get())
        o->SetActive(enable);
    if (engine::SceneObject* o = Disable.Get())
        o->SetActive(disable);
    if (engine::Text* t = Label.Get())
        t->SetColor(label);
}

void DailyStatus::ChangetoHidden() {
    state_ = State::Hidden;
    Show(false, false, false, kLabelClear);
}

void DailyStatus::ChangetoDisable() {
    state_ = State::Disabled;
    Show(false, false, true, engine::Color::Black());
}

void DailyStatus::ChangetoDoneCheckMark() {
    // The crown stands in for the number.
    state_ = State::Done;
    // The Enable plate stays on beneath the crown, and only the number turns transparent.
    Show(true, true, false, kLabelClear);
}

void DailyStatus::ChangetoUndoneCheckMark() {
    state_ = State::Undone;
    Show(false, true, false, engine::Color::White());
}

}  // namespace Morvik::Spider::Popup
