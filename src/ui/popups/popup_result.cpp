/*
 * Presents a won game: figures that count up beside the best ones, a level bar that animates the
 * experience gained, and buttons leading to the next game. OnCustomShow unpacks the data and
 * starts the counters and the bar's timer, and OnCustomUpdate advances both and follows screen
 * rotation. The flag _isDealNewGameClick ties the exits together: it is set once a next game has
 * been requested, blocks further presses, and tells OnCustomHide whether the close still has to
 * start a game. It is cleared again when a deal cannot be loaded.
 */
#include "ui/popups/popup_result.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "config/config_manager.h"
#include "controller/game_controller.h"
#include "engine/graphics.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/time.h"
#include "model/date_time.h"
#include "model/game_model.h"
#include "services/tracking_log.h"
#include "ui/level_slider_view.h"
#include "ui/popup_manager.h"
#include "ui/popups/popup_parts.h"
#include "ui/sound_manager.h"
#include "ui/x_button.h"

namespace Morvik::Spider::Popup {

namespace {
using Solitaire::Gameplay::UIs::LevelSliderView;

// Three buttons of 290 at a spacing of 320 leave gaps of 30 and span 930 of the 960 unit row.
constexpr engine::Vec2 kButtonSize{290, 130};
constexpr engine::Color kGold{0.78f, 0.5f, 0.05f, 1};

void SendWin(const char* action) {
    Services::TrackingLog::Instance().SendEvent("ui_action_win", {"action_win", action});
}

using Data::WholeSeconds;
}  // namespace

engine::Template PopupResult::MakeTemplate() {
    return {"Popup_Result", [](engine::SceneObject& root) {
                root.Transform().StretchToParent();
                root.AddComponent<engine::OpacityGroup>();
                auto& popup = root.AddComponent<PopupResult>();
                popup.popupType = PopupType::Popup_Result;
                popup.AnimDissapear = TypeAnim::FadeOut;
                popup.Build();
            }};
}

bool PopupResult::IsNewBest(const Data::ResultData& now, const Data::ResultData& best) {
    return Data::IsNewBest(now, best);
}

// Negative input shows as zero. Hours appear only when needed: 65 gives "01:05", while 3725 splits
// into 1 hour, 62 % 60 = 2 minutes and 5 seconds and gives "1:02:05".
std::string PopupResult::FormatTime(int seconds) {
    seconds = std::max(seconds, 0);
    const int hours = seconds / 3600;
    const int minutes = seconds / 60 % 60;
    const int rest = seconds % 60;
    char text[32];
    if (hours > 0)
        std::snprintf(text, sizeof text, "%d:%02d:%02d", hours, minutes, rest);
    else
        std::snprintf(text, sizeof text, "%02d:%02d", minutes, rest);
    return text;
}

std::string PopupResult::FormatCount(int value) {
    // Widened before negating, because the smallest int has no positive counterpart in an int.
    const long long wide = value;
    const std::string digits = std::to_string(wide < 0 ? -wide : wide);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (wide < 0)
        out.push_back('-');
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the number of digits still to write is a multiple of three. For
        // 12345 that is at i = 2, with three digits left, giving "12,345". The i > 0 test keeps
        // 123 from starting with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

void PopupResult::Build() {
    engine::SceneObject& root = Object();
    engine::Ref<PopupResult> self = Handle<PopupResult>();
    auto on = [self](void (PopupResult::*handler)()) {
        return [self, handler](UI::XButton&) {
            if (PopupResult* p = self.Get())
                (p->*handler)();
        };
    };
    Parts::Backdrop(root);
    engine::SceneObject& board = Parts::Box(root, "tranBoard", {0, 0}, {1000, 1450});
    Parts::Plate(board, Parts::kPanel);
    tranBoard = board.Handle();
    txtTitle_ = Parts::Label(board, "TxtYouWin", {0, 620}, {900, 110}, 72, Parts::kGreen)
                    .Handle<engine::Text>();
    txtNewBest_ =
        Parts::Label(board, "TxtNewBest", {0, 530}, {900, 70}, 46, kGold).Handle<engine::Text>();

    engine::SceneObject& mid = Parts::Box(board, "rectMid", {0, 0}, {900, 420});
    rectMid = mid.Handle();
    auto caption = [&](const char* name, engine::Vec2 at, float size) {
        captions_.push_back(
            Parts::Label(mid, name, at, {300, 80}, size, Parts::kInk).Handle<engine::Text>());
    };
    // The order of these five calls matters: OnCustomShow fills captions_ by index from its key
    // and fallback arrays, so a caption added or moved here needs the same change there.
    caption("CapCurrent", {60, 430}, 40);
    caption("CapBest", {330, 430}, 40);
    caption("CapScore", {-280, 330}, 44);
    caption("CapTime", {-280, 230}, 44);
    caption("CapMoves", {-280, 130}, 44);
    auto figure = [&](const char* name, engine::Vec2 at) {
        return Parts::Label(mid, name, at, {260, 80}, 50, Parts::kInk).Handle<engine::Text>();
    };
    // Each figure shares its row height with a caption (330, 230, 130) and its column with a
    // heading (60 for this game, 330 for the best).
    _txtMyPlayScore = figure("MyScore", {60, 330});
    _txtMyTimePlay = figure("MyTime", {60, 230});
    _txtMyMoves = figure("MyMoves", {60, 130});
    _txtBestPlayScore = figure("BestScore", {330, 330});
    _txtBestTimePlay = figure("BestTime", {330, 230});
    _txtBestMoves = figure("BestMoves", {330, 130});

    engine::SceneObject& bar = Parts::Box(board, "LevelSlider", {0, -110}, {900, 160});
    auto& slider = bar.AddComponent<LevelSliderView>();
    slider.Build({900, 160});
    levelSliderView = slider.Handle<LevelSliderView>();

    engine::SceneObject& buttons = Parts::Box(board, "trabutton", {0, -450}, {960, 140});
    trabutton = buttons.Handle();
    auto& avatar = Parts::Button(buttons, "BtnAvatar", {-320, 0}, kButtonSize, Parts::kBlue);
    avatar.AddOnClicked(on(&PopupResult::AvatarClick));
    btnAvatar = avatar.Handle<UI::XButton>();
    auto& replay = Parts::Button(buttons, "BtnReplay", {0, 0}, kButtonSize, Parts::kBlue);
    replay.AddOnClicked(on(&PopupResult::ReplayClick));
    btnReplay = replay.Handle<UI::XButton>();
    auto& next = Parts::Button(buttons, "BtnNewDeal", {320, 0}, kButtonSize, Parts::kGreen);
    next.AddOnClicked(on(&PopupResult::ContinueClick));
    btnNewDeal = next.Handle<UI::XButton>();
}

// Places the blocks for one orientation and records it in layout_, which OnCustomUpdate compares
// with the screen. Both branches move the same blocks, so turning the screen back restores each of
// them.
void PopupResult::ApplyLayout(bool portrait) {
    layout_ = portrait ? 1 : 0;
    if (portrait) {
        tranBoard->Transform().SetSizeDelta({1000, 1450});
        txtTitle_->Object().Transform().SetAnchoredPosition({0, 620});
        txtNewBest_->Object().Transform().SetAnchoredPosition({0, 530});
        rectMid->Transform().SetAnchoredPosition({0, 0});
        levelSliderView->Object().Transform().SetAnchoredPosition({0, -110});
        trabutton->Transform().SetAnchoredPosition({0, -420});
    } else {
        // The landscape canvas is short (about 885 units): the figures go left, the bar and
        // the buttons right, both scaled down a little.
        tranBoard->Transform().SetSizeDelta({1500, 840});
        txtTitle_->Object().Transform().SetAnchoredPosition({0, 350});
        txtNewBest_->Object().Transform().SetAnchoredPosition({0, 270});
        // The table's rows lie between 430 and 130 inside this block, so lowering it by 230 puts
        // them between 200 and -100 on the short board.
        rectMid->Transform().SetAnchoredPosition({-360, -230});
        levelSliderView->Object().Transform().SetAnchoredPosition({400, 40});
        trabutton->Transform().SetAnchoredPosition({400, -200});
    }
    // At 0.7 the 900 unit bar takes 630 units and the 960 unit button row 672. Portrait resets the
    // scale to 1, which undoes an earlier landscape layout.
    const float scale = portrait ? 1.0f : 0.7f;
    levelSliderView->Object().Transform().SetLocalScale({scale, scale, 1});
    trabutton->Transform().SetLocalScale({scale, scale, 1});
}

// Restarts a counter from zero; elapsed at 0 marks it as running. Without a delay the first value
// is written at once, so text from an earlier showing is not seen for a frame. With a delay the
// label keeps its present text until the wait is over.
void PopupResult::StartCount(Counter& counter, const engine::Ref<engine::Text>& label, int to,
                             bool isTime, float delay) {
    counter.label = label;
    counter.from = 0;
    counter.to = to;
    counter.isTime = isTime;
    counter.delay = delay;
    counter.elapsed = 0;
    if (delay <= 0)
        StepCounter(counter, 0);
}

// Advances one counter through its stages: waiting out the delay, counting, writing the final
// value, finished. A negative elapsed means finished, and such a counter is left alone.
void PopupResult::StepCounter(Counter& counter, float dt) {
    if (counter.elapsed < 0)
        return;
    if (counter.delay > 0) {
        counter.delay -= dt;
        if (counter.delay > 0)
            return;
        // The frame that ends the delay adds no counting time, so the count starts at zero instead
        // of jumping ahead by a long frame.
        dt = 0;
    }
    engine::Text* label = counter.label.Get();
    // A label that no longer exists ends the counter, so IsCounting does not keep reporting it.
    if (label == nullptr) {
        counter.elapsed = -1;
        return;
    }
    if (counter.elapsed < kCountSeconds) {
        const float t = std::clamp(counter.elapsed / kCountSeconds, 0.0f, 1.0f);
        // Rounds down, so a count to 7 shows 3 at the halfway point. The text is written before
        // elapsed advances, and running figures have no thousands separators.
        const int shown = static_cast<int>(
            std::floor(counter.from + t * static_cast<float>(counter.to - counter.from)));
        label->SetText(counter.isTime ? FormatTime(shown) : std::to_string(shown));
        counter.elapsed += dt;
        return;
    }
    // The target is written directly rather than interpolated, so float rounding cannot leave a
    // large score slightly off. This is also where separators appear: 1234 becomes "1,234".
    label->SetText(counter.isTime ? FormatTime(counter.to) : FormatCount(counter.to));
    counter.elapsed = -1;
}

// Data order: this game's result, the best result to compare with, the daily-challenge flag, then
// the level before and after the win. A missing or mistyped result is replaced by a default one.
void PopupResult::OnCustomShow(const std::vector<std::any>& data) {
    // Cleared for each showing; if it stayed set from an earlier game, Continue and Replay would
    // ignore every press.
    _isDealNewGameClick = false;
    const auto now = Parts::DataAt<Data::ResultData>(data, 0, {});
    const auto best = Parts::DataAt<Data::ResultData>(data, 1, {});
    _isDailyChallenge = Parts::DataAt<bool>(data, 2, false);
    // The win has already granted its experience; the bar animates exactly that gain. Without
    // the two ends the bar just shows the level as it is.
    const Data::LevelInfo level = MVC::GameModel::Instance().GetLevelInfo();
    current_ = Parts::DataAt<Data::LevelInfo>(data, 3, level);
    next_ = Parts::DataAt<Data::LevelInfo>(data, 4, level);

    txtTitle_->SetText(Parts::Localised("Label_YouWin", "You win!"));
    const bool newBest = IsNewBest(now, best);
    // The empty text is meaningful: ShowsNewBest reads it as "no record".
    txtNewBest_->SetText(newBest ? Parts::Localised("Label_NewBest", "New best!") : "");
    const char* keys[] = {"Label_Current", "Label_Best", "Gameplay_score", "Gameplay_time",
                          "Gameplay_move"};
    const char* otherwise[] = {"This game", "Best", "Score", "Time", "Moves"};
    for (std::size_t i = 0; i < captions_.size(); ++i)
        captions_[i]->SetText(Parts::Localised(keys[i], otherwise[i]));
    btnNewDeal->SetText(Parts::Localised("Label_Continue", "Continue"));
    btnReplay->SetText(Parts::Localised("Label_Replay", "Replay"));
    btnAvatar->SetText(Parts::Localised("Label_Profile", "Profile"));

    // Replacing all six drops any count still running from a previous showing. Slots 0 to 2 belong
    // to this game, 3 to 5 to the best column.
    counters_.assign(6, {});
    StartCount(counters_[0], _txtMyPlayScore, now.PlayScore, false, 0);
    StartCount(counters_[1], _txtMyTimePlay, WholeSeconds(now.Time), true, 0);
    StartCount(counters_[2], _txtMyMoves, now.Moves, false, 0);
    // The best figures passed in are shown first. On a new record the delayed counters then
    // overwrite them, counting from zero up to this game's figures.
    _txtBestPlayScore->SetText(FormatCount(best.PlayScore));
    _txtBestTimePlay->SetText(FormatTime(WholeSeconds(best.Time)));
    _txtBestMoves->SetText(FormatCount(best.Moves));
    if (newBest) {
        StartCount(counters_[3], _txtBestPlayScore, now.PlayScore, false, kBestDelay);
        StartCount(counters_[4], _txtBestTimePlay, WholeSeconds(now.Time), true, kBestDelay);
        StartCount(counters_[5], _txtBestMoves, now.Moves, false, kBestDelay);
    }

    if (auto* sound = Sound::SoundManager::Instance())
        sound->PlaySoundFx(Sound::TypeSound::winning);
    // The bar starts at the level before the win; OnCustomUpdate later animates it to next_.
    levelSliderView->SetSlider(current_);
    // The win's blocker goes now: the popup covers the board itself, and a blocker left up
    // until the bar animates would swallow a fast Continue or back key.
    LowerBlocker();
    FadeIn(kFadeInSeconds);
    // The fade-in time is included so that the bar starts moving only once the popup is fully
    // visible.
    barWait_ = kFadeInSeconds + kBarDelay;
    ApplyLayout(MVC::GameModel::Instance().IsPotrait());
}

void PopupResult::OnCustomUpdate() {
    const float dt = engine::Time::Delta();
    for (Counter& counter : counters_)
        StepCounter(counter, dt);
    // A negative barWait_ means nothing is pending. The wait crosses below zero once and stays
    // there, so the animation starts a single time per showing.
    if (barWait_ >= 0) {
        barWait_ -= dt;
        if (barWait_ < 0) {
            levelSliderView->TweenSlider(
                current_, next_, Config::ConfigManager::Instance().LevelUserConfig.ExpNewDealAdd);
        }
    }
    // Also settles the case where the orientation used at showing time, taken from the model,
    // differs from the screen's own.
    const bool portrait = GetScene().GetScreen().IsPortrait();
    if (layout_ != (portrait ? 1 : 0))
        ApplyLayout(portrait);
}

void PopupResult::LowerBlocker() {
    MVC::GameController& controller = MVC::GameController::Instance();
    if (controller.OnBlockPannel.SubscriberCount() > 0)
        controller.OnBlockPannel.Raise(false);
}

void PopupResult::StartNextGame() {
    // Set before the request, because the controller may close this popup as a result.
    // OnCustomHide then sees the flag and does not ask for a second deal.
    _isDealNewGameClick = true;
    // Cancels a bar animation that has not started yet, as the popup is about to go.
    barWait_ = -1;
    LowerBlocker();
    // The controller picks the next daily day or a new random deal and closes this popup
    // once the deal has loaded. A deal that cannot load leaves the popup open and usable.
    if (!MVC::GameController::Instance().RequestLoadNewDealPopupResult())
        _isDealNewGameClick = false;
}

void PopupResult::ContinueClick() {
    // A second press while a deal is already on its way would report the win action twice and
    // request another deal.
    if (_isDealNewGameClick)
        return;
    SendWin("continue");
    StartNextGame();
}

void PopupResult::ReplayClick() {
    if (_isDealNewGameClick)
        return;
    SendWin("replay");
    // Marks the next game as chosen before any hide request; otherwise OnCustomHide would deal a
    // new game over the replay.
    _isDealNewGameClick = true;
    barWait_ = -1;
    LowerBlocker();
    MVC::GameController& controller = MVC::GameController::Instance();
    const MVC::GameState& state = MVC::GameModel::Instance().gameState;
    if (state.isDailyChallenge) {
        // The same day again, as a replay: it cannot earn a second trophy. The popup closes
        // only once the deal has loaded.
        if (controller.RequestLoadGamePlayDailyChallenge(state.DateTimeSelected(), true))
            controller.RequestHidePopupResult();
        else
            _isDealNewGameClick = false;
        return;
    }
    // The ordinary replay hides the popup first and does not wait for a result, unlike the daily
    // branch, which hides only after a successful load.
    controller.RequestHidePopupResult();
    controller.RequestReplayGame();
}

// Opens the profile without touching _isDealNewGameClick, so Continue and Replay still respond
// afterwards. The new-title flag is cleared before UpdateNoti, so the bar refreshes after the
// change.
void PopupResult::AvatarClick() {
    MVC::GameModel::Instance().IsNewNotiTitle = false;
    levelSliderView->UpdateNoti();
    SendWin("title");
    MVC::GameController::Instance().RequestShowPopupProfile();
}

// A close that did not come from Continue or Replay, such as the back key, is treated as Continue:
// it is reported as such and the next game is requested. With the flag set, the next game is
// already arranged and only the pending bar animation is cancelled.
void PopupResult::OnCustomHide() {
    barWait_ = -1;
    if (!_isDealNewGameClick) {
        SendWin("continue");
        StartNextGame();
    }
}

// Returns the texts as currently displayed, this game's score, time and moves followed by the best
// ones, so values read in mid-count are intermediate. A missing label gives an empty string and
// keeps the positions fixed.
std::vector<std::string> PopupResult::Figures() const {
    std::vector<std::string> out;
    for (const auto* label : {&_txtMyPlayScore, &_txtMyTimePlay, &_txtMyMoves, &_txtBestPlayScore,
                              &_txtBestTimePlay, &_txtBestMoves})
        out.push_back(label->Get() ? label->Get()->GetText() : std::string());
    return out;
}

bool PopupResult::ShowsNewBest() const {
    return txtNewBest_ && !txtNewBest_->GetText().empty();
}

// Counters still waiting out their delay count as running too, since StartCount sets elapsed to 0
// before the wait begins.
bool PopupResult::IsCounting() const {
    return std::any_of(counters_.begin(), counters_.end(),
                       [](const Counter& c) { return c.elapsed >= 0; });
}

}  // namespace Morvik::Spider::Popup
