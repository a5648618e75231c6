/*
 * Builds the level bar from engine objects and runs its animations from one per-frame step. Build
 * must come first, since the layout and text methods use the parts it makes. SetSlider shows a
 * state at once, while TweenSlider only queues segments that OnFrame plays in turn; the end of a
 * level-up segment starts the label's pop and a delayed title check. That check may lead to the
 * title fade, which OnFrame also steps. Title, avatar and marker are read from the game model
 * whenever UpdateSliderView runs.
 */
#include "ui/level_slider_view.h"

#include <algorithm>
#include <cmath>

#include "app/h_event_system.h"
#include "config/config_manager.h"
#include "config/localization_manager.h"
#include "engine/graphics.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/settings_store.h"
#include "engine/time.h"
#include "model/game_model.h"
#include "services/online/game_services_manager.h"
#include "ui/popups/avata_item.h"
#include "ui/popups/popup_parts.h"
#include "ui/popups/profile_item.h"
#include "ui/profile_pictures.h"
#include "ui/sound_manager.h"

namespace Morvik::Solitaire::Gameplay::UIs {

namespace {
namespace Parts = Spider::Popup::Parts;
using Spider::MVC::GameModel;

// Length of the level label's shrink from 1.5 times its size back to normal.
constexpr float kPopSeconds = 1.0f;
// Seconds between a level-up and the call to ShowAnimTitle.
constexpr float kTitleDelay = 1.0f;
constexpr engine::Color kTrack{0.82f, 0.84f, 0.8f, 1};
constexpr engine::Color kFill{0.95f, 0.68f, 0.16f, 1};
// Longer names are cut with an ellipsis so they never run into the title.
constexpr std::size_t kNameCharacters = 12;

// The first `count` characters of UTF-8 text (a character is a lead byte and its trail bytes).
std::string FirstCharacters(const std::string& text, std::size_t count) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Trail bytes have the form 10xxxxxx and are skipped, so only lead bytes advance the
        // counter. With count 12 the test succeeds at the 13th character, and the cut falls just
        // before it; a name of exactly 12 characters is returned whole.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && characters++ == count)
            return text.substr(0, i) + "\u2026";
    }
    return text;
}

// 30 of 120 gives 0.25 and 150 of 120 is held at 1. A requirement of zero or less gives a full bar
// and avoids the division.
float Ratio(int exp, int required) {
    return required > 0
               ? std::clamp(static_cast<float>(exp) / static_cast<float>(required), 0.0f, 1.0f)
               : 1.0f;
}

void Place(engine::SceneObject& o, engine::Vec2 at, engine::Vec2 size) {
    o.Transform().SetAnchoredPosition(at);
    o.Transform().SetSizeDelta(size);
}
}  // namespace

int LevelSliderView::MaxLevel() {
    return Spider::Config::ConfigManager::Instance().LevelUserConfig.MaxLevelUser;
}

// The parts are made with provisional places and sizes; OnPortrait at the end of the construction
// puts them where they belong. The parts are kept as references, which the getters can test before
// use.
void LevelSliderView::Build(engine::Vec2 size) {
    engine::SceneObject& root = Object();
    root.Transform().SetSizeDelta(size);
    size_ = size;
    engine::SceneObject& picture = Parts::Box(root, "Avata", {0, 0}, {140, 140});
    auto& image = picture.AddComponent<engine::UiImage>();
    image.SetHitTestable(false);
    avata = image.Handle<engine::UiImage>();
    lvText =
        Parts::Label(root, "TxtLevel", {0, 0}, {150, 80}, 46, Parts::kInk).Handle<engine::Text>();
    txtTitle =
        Parts::Label(root, "TxtTitle", {0, 0}, {500, 60}, 38, Parts::kInk).Handle<engine::Text>();
    UserNameText = Parts::Label(root, "TxtUserName", {0, 0}, {300, 50}, 30, Parts::kGrey)
                       .Handle<engine::Text>();
    engine::SceneObject& track = Parts::Box(root, "Track", {0, 0}, {500, 44});
    Parts::Plate(track, kTrack);
    track_ = track.Handle();
    engine::SceneObject& fill = track.GetScene().CreateObject("Fill", &track);
    fill.Transform().StretchToParent();
    // A plain quad: a cut rounded plate would squeeze its corners as the bar fills.
    auto& bar = fill.AddComponent<engine::UiImage>();
    bar.SetType(engine::ImageType::Filled);
    bar.SetFillOrigin(engine::FillOrigin::Left);
    bar.SetColor(kFill);
    bar.SetHitTestable(false);
    fillImage = bar.Handle<engine::UiImage>();
    auto& exp = Parts::Label(track, "TxtExp", {0, 0}, {0, 0}, 30, Parts::kInk);
    exp.Object().Transform().StretchToParent();
    expText = exp.Handle<engine::Text>();
    engine::SceneObject& marker = Parts::Box(root, "AvatarNoti", {0, 0}, {30, 30});
    Parts::Plate(marker, {0.86f, 0.2f, 0.2f, 1});
    // Starts inactive because UpdateNoti takes an active marker as already shown and would skip
    // its scale-in.
    marker.SetActive(false);
    AvatarNoti = marker.Handle();
    OnPortrait();

    // The handlers capture a reference instead of this and look it up on each call, so a call that
    // comes after the view has gone does nothing.
    engine::Ref<LevelSliderView> self = Handle<LevelSliderView>();
    auto refresh = [self] {
        if (LevelSliderView* v = self.Get())
            v->UpdateSliderView();
    };
    titleToken_ = Spider::Titles::ProfileItem::OnChange().Subscribe(refresh);
    avatarToken_ = Spider::Titles::AvataItem::OnChange().Subscribe(refresh);
    // The level prefix and the title name are both localised, so both are written again.
    // UpdateSliderView alone would leave the old prefix in place.
    languageToken_ =
        Spider::Config::LocalizationManager::Instance().ChangeLanguageAction.Subscribe([self] {
            if (LevelSliderView* v = self.Get()) {
                v->ChangeLvText();
                v->UpdateSliderView();
            }
        });
    // Without an event system loginToken_ stays 0, which OnDestroyed reads as nothing to
    // unsubscribe.
    if (Spider::HEventSystem* events = Spider::HEventSystem::Instance())
        loginToken_ = events->LoginSuccess.Subscribe([self] {
            if (LevelSliderView* v = self.Get())
                v->updateUserName();
        });
    updateUserName();
}

void LevelSliderView::OnEnabled() {
    updateUserName();
}

void LevelSliderView::updateUserName() {
    // Lets the call from OnEnabled pass harmlessly when Build has not yet made the label.
    if (!UserNameText)
        return;
    const Spider::Services::GameServicesManager& services =
        Spider::Services::GameServicesManager::Instance();
    // A signed-in player whose name is still empty is treated like a guest: the label is cleared
    // and hidden.
    const bool signedIn = services.isAuthenticated() && !services.userName.empty();
    UserNameText->SetText(signedIn ? FirstCharacters(services.userName, kNameCharacters) : "");
    UserNameText->Object().SetActive(signedIn);
}

std::string LevelSliderView::UserName() const {
    return UserNameText && UserNameText->Object().ActiveSelf() ? UserNameText->GetText()
                                                               : std::string();
}

void LevelSliderView::OnDestroyed() {
    Spider::Titles::ProfileItem::OnChange().Unsubscribe(titleToken_);
    Spider::Titles::AvataItem::OnChange().Unsubscribe(avatarToken_);
    Spider::Config::LocalizationManager::Instance().ChangeLanguageAction.Unsubscribe(
        languageToken_);
    // The event system may be gone before this view, so its existence is checked before the
    // subscription is removed.
    if (loginToken_ != 0 && Spider::HEventSystem::HasInstance())
        if (Spider::HEventSystem* events = Spider::HEventSystem::Instance())
            events->LoginSuccess.Unsubscribe(loginToken_);
}

void LevelSliderView::OnPortrait() {
    // One row: the avatar, the level, then the title above the bar.
    const float w = size_.x;
    // Coordinates run from the centre of the bar. For a width of 900 the text starts at -160,
    // where the level label ends, and is 590 wide, so it stops at 430, 20 short of the right edge;
    // its centre textX is 135. The name's box, centred at 312 and 236 wide, ends at the same 430.
    const float textLeft = -w / 2 + 290;
    const float textWidth = w / 2 - 20 - textLeft;
    const float textX = textLeft + textWidth / 2;
    Place(avata->Object(), {-w / 2 + 70, 0}, {140, 140});
    Place(*AvatarNoti.Get(), {-w / 2 + 128, 56}, {30, 30});
    Place(lvText->Object(), {-w / 2 + 215, 0}, {150, 80});
    lvText->SetAlignment(engine::TextAlignH::Center, engine::TextAlignV::Middle);
    Place(txtTitle->Object(), {textX, 45}, {textWidth, 60});
    txtTitle->SetAlignment(engine::TextAlignH::Left, engine::TextAlignV::Middle);
    // The name shares the title's row, on its right end (titles are short; names are cut).
    Place(UserNameText->Object(), {textX + textWidth * 0.3f, 45}, {textWidth * 0.4f, 50});
    UserNameText->SetAlignment(engine::TextAlignH::Right, engine::TextAlignV::Middle);
    Place(*track_, {textX, -25}, {textWidth, 44});
}

void LevelSliderView::OnLanscape() {
    // A column: the avatar on top, the level and the title under it, the bar last.
    const float w = std::min(size_.x, 560.0f);
    Place(avata->Object(), {0, 150}, {150, 150});
    // Keeps the marker on the avatar's upper right corner: (58, 58) from the avatar's centre at
    // (0, 150).
    Place(*AvatarNoti.Get(), {58, 208}, {30, 30});
    Place(lvText->Object(), {0, 36}, {300, 70});
    lvText->SetAlignment(engine::TextAlignH::Center, engine::TextAlignV::Middle);
    Place(txtTitle->Object(), {0, -26}, {w, 56});
    txtTitle->SetAlignment(engine::TextAlignH::Center, engine::TextAlignV::Middle);
    Place(*track_, {0, -90}, {w - 40, 44});
    Place(UserNameText->Object(), {0, -145}, {w, 50});
    UserNameText->SetAlignment(engine::TextAlignH::Center, engine::TextAlignV::Middle);
}

void LevelSliderView::ChangeLvText() {
    // Joined with a dot, so a prefix of "Lv" at level 7 reads "Lv.7".
    lvText->SetText(Parts::Localised("User_Level", "Lv") + "." + std::to_string(currentlv));
}

void LevelSliderView::WriteExp(int value, int max) {
    expText->SetText(std::to_string(value) + "/" + std::to_string(max));
}

void LevelSliderView::SetSlider(const Spider::Data::LevelInfo& lastLevel) {
    // Drops a gain still being played, which would otherwise overwrite these values in the next
    // frame. The dropped segments' onEnd callbacks do not run.
    segments_.clear();
    currentlv = lastLevel.Level;
    ChangeLvText();
    // Either a requirement of zero or the highest level counts as the top, and then Exp is not
    // shown at all.
    if (lastLevel.Required != 0 && lastLevel.Level < MaxLevel()) {
        WriteExp(lastLevel.Exp, lastLevel.Required);
        fillImage->SetFillAmount(Ratio(lastLevel.Exp, lastLevel.Required));
    } else {
        expText->SetText("MAX");
        fillImage->SetFillAmount(1);
    }
    UpdateSliderView();
}

// Queues the animation for one of three cases: a gain within a level, a level-up below the highest
// level, or reaching the highest level. The exp argument is the whole gain and is used only to
// divide the time of a level-up. Any gain still queued is replaced.
void LevelSliderView::TweenSlider(const Spider::Data::LevelInfo& last,
                                  const Spider::Data::LevelInfo& current, int exp) {
    segments_.clear();
    const int maxLevel = MaxLevel();
    // A player who was already at the top has nothing to fill; the bar keeps what SetSlider wrote.
    if (last.Level >= maxLevel) {
        engine::Log::Info("Max lv, do nothing");
        return;
    }
    const float lastFill = Ratio(last.Exp, last.Required);
    if (current.Level < maxLevel && current.Level == last.Level) {
        // Going from 20 to 50 out of 100 fills from 0.2 to 0.5 over the full time, with the number
        // counting along.
        segments_.push_back({kGainSeconds, lastFill, Ratio(current.Exp, current.Required), last.Exp,
                             current.Exp, current.Required, nullptr});
        return;
    }
    if (current.Level < maxLevel) {
        // The share of the 2.75 s spent filling the old level follows the share of the gain
        // it took; a gain of zero (bad configuration) fills at once.
        const float share =
            exp > 0
                ? std::clamp(static_cast<float>(last.Required - last.Exp) / static_cast<float>(exp),
                             0.0f, 1.0f)
                : 0.0f;
        // From 80 of 100 with a gain of 50, 20 points finish the old level: share is 0.4, so d is
        // 1.1 s and the new level gets the other 1.65 s.
        const float d = share * kGainSeconds;
        engine::Ref<LevelSliderView> self = Handle<LevelSliderView>();
        const int level = current.Level;
        const int required = current.Required;
        // The callback copies level and required, since it runs frames later, when the caller's
        // LevelInfo may no longer exist. It empties the bar before the second segment starts from
        // 0.
        segments_.push_back(
            {d, lastFill, 1, last.Exp, last.Required, last.Required, [self, level, required] {
                 if (LevelSliderView* v = self.Get()) {
                     v->fillImage->SetFillAmount(0);
                     v->WriteExp(0, required);
                     v->changeLvTextAnim(level);
                 }
             }});
        segments_.push_back({kGainSeconds - d, 0, Ratio(current.Exp, current.Required), 0,
                             current.Exp, current.Required, nullptr});
        return;
    }
    // The highest level was just reached.
    engine::Ref<LevelSliderView> self = Handle<LevelSliderView>();
    // No second segment follows: the whole time goes into filling the old level, and the bar stays
    // full with "MAX" as its text.
    segments_.push_back(
        {kGainSeconds, lastFill, 1, last.Exp, last.Required, last.Required, [self, maxLevel] {
             if (LevelSliderView* v = self.Get()) {
                 v->expText->SetText("MAX");
                 v->changeLvTextAnim(maxLevel);
             }
         }});
}

void LevelSliderView::changeLvTextAnim(int level) {
    currentlv = level;
    ChangeLvText();
    // The enlarged scale is set at once because OnFrame handles the pop before the segments, and
    // so first steps this one in the next frame.
    lvText->Object().Transform().SetLocalScale({1.5f, 1.5f, 1});
    popSeconds_ = kPopSeconds;
    if (auto* sound = Spider::Sound::SoundManager::Instance())
        sound->PlaySoundFx(Spider::Sound::TypeSound::level_up);
    GameModel::Instance().SetNewTitle();
    // Only starts the countdown; OnFrame calls ShowAnimTitle when it runs out.
    titleDelay_ = kTitleDelay;
}

// Refreshes title, avatar and marker first, then goes on only if the model reports a new title
// that is really unlocked.
void LevelSliderView::ShowAnimTitle() {
    UpdateSliderView();
    GameModel& model = GameModel::Instance();
    if (!model.IsNewNotiTitle || !model.CheckUnLockNewTitle())
        return;
    // With this key stored the name is swapped at once, without a fade. The model's selection has
    // to change first, because SelectedTitleName reads it.
    if (engine::Settings().HasKey(GameModel::KEY_FIRST_AUTOCHANGE)) {
        (void)model.GetAuToChangeTitleName();  // selects the unlocked title
        txtTitle->SetText(SelectedTitleName());
        return;
    }
    // The new title replaces the old one slowly enough to be noticed.
    titleFade_ = TitleFade::Wait;
    titleFadeTime_ = 0;
}

void LevelSliderView::SetTitleAlpha(float alpha) {
    engine::Color c = txtTitle->GetColor();
    // A long frame can overshoot a stage: 0.9 s into the 0.75 s fade-out would give -0.2, which is
    // held at 0.
    c.a = std::clamp(alpha, 0.0f, 1.0f);
    txtTitle->SetColor(c);
}

// Runs Wait, Out and In in turn, 1.5 + 0.75 + 1 = 3.25 s in all. Each stage restarts the clock
// from 0, so time beyond a stage's end is not carried into the next.
void LevelSliderView::StepTitleFade(float dt) {
    titleFadeTime_ += dt;
    switch (titleFade_) {
        case TitleFade::Wait:
            if (titleFadeTime_ >= kTitleWait) {
                titleFade_ = TitleFade::Out;
                titleFadeTime_ = 0;
            }
            return;
        case TitleFade::Out:
            SetTitleAlpha(1 - titleFadeTime_ / kTitleFadeOut);
            // The title is selected and written only once the old one is fully transparent, so the
            // text is never seen to change.
            if (titleFadeTime_ >= kTitleFadeOut) {
                (void)GameModel::Instance().GetAuToChangeTitleName();  // selects it
                txtTitle->SetText(SelectedTitleName());
                titleFade_ = TitleFade::In;
                titleFadeTime_ = 0;
            }
            return;
        case TitleFade::In:
            SetTitleAlpha(titleFadeTime_ / kTitleFadeIn);
            if (titleFadeTime_ >= kTitleFadeIn) {
                SetTitleAlpha(1);
                titleFade_ = TitleFade::None;
            }
            return;
        case TitleFade::None:
            return;
    }
}

std::string LevelSliderView::SelectedTitleName() {
    const auto& titles = Spider::Config::ConfigManager::Instance().titlesData.item;
    // An empty list has to be caught here, since the fallback below needs an entry at index 0.
    if (titles.empty())
        return {};
    // A stored choice outside the list (a damaged profile) shows the first entry.
    int id = GameModel::Instance().IdTitleSelected;
    if (id < 0 || id >= static_cast<int>(titles.size()))
        id = 0;
    return Parts::TitleName(titles[static_cast<std::size_t>(id)]);
}

// Pulls everything shown beside the experience from the model, so it can be called at any time
// after Build. An avatar choice outside the list falls back to the first icon, or to a fixed
// picture name when the list is empty.
void LevelSliderView::UpdateSliderView() {
    const GameModel& model = GameModel::Instance();
    const auto& config = Spider::Config::ConfigManager::Instance();
    txtTitle->SetText(SelectedTitleName());
    const auto& avatars = config.avataData.item;
    const int avatar = model.IdAvataSelected;
    if (avatar >= 0 && avatar < static_cast<int>(avatars.size()))
        avatarName_ = avatars[static_cast<std::size_t>(avatar)].icon;
    else
        avatarName_ = avatars.empty() ? std::string("Avatar/avatar_0") : avatars.front().icon;
    avata->SetSprite(Spider::UI::AvatarSprite(avatarName_));
    UpdateNoti();
}

void LevelSliderView::UpdateNoti() {
    engine::SceneObject* marker = AvatarNoti.Get();
    if (marker == nullptr)
        return;
    // Setting markerSeconds_ to -1 also stops a scale-in that was still running.
    if (!GameModel::Instance().IsNewNotiTitle) {
        marker->SetActive(false);
        markerSeconds_ = -1;
        return;
    }
    // A marker already shown is left alone, so repeated refreshes do not restart its scale-in.
    if (marker->ActiveSelf())
        return;
    // Shrunk to nothing before it is activated, so it does not flash at full size before the first
    // step.
    marker->Transform().SetLocalScale({0, 0, 1});
    marker->SetActive(true);
    markerSeconds_ = 0;
}

// Steps each running timer by the frame's time. A negative popSeconds_, markerSeconds_ or
// titleDelay_ means idle. The segments come last because the method returns early when none is
// queued.
void LevelSliderView::OnFrame() {
    const float dt = engine::Time::Delta();
    if (popSeconds_ >= 0) {
        popSeconds_ -= dt;
        // With half a second left the scale is 1.25. The remaining time is kept from going below
        // 0, so the label does not shrink under its normal size.
        const float s = 1.0f + 0.5f * std::max(popSeconds_, 0.0f) / kPopSeconds;
        lvText->Object().Transform().SetLocalScale({s, s, 1});
        if (popSeconds_ < 0)
            lvText->Object().Transform().SetLocalScale({1, 1, 1});
    }
    if (markerSeconds_ >= 0) {
        markerSeconds_ += dt;
        const float s = std::min(markerSeconds_ / kMarkerSeconds, 1.0f);
        AvatarNoti->Transform().SetLocalScale({s, s, 1});
        if (s >= 1.0f)
            markerSeconds_ = -1;
    }
    if (titleDelay_ >= 0) {
        // The countdown passes below zero once and is then skipped by the test above, so
        // ShowAnimTitle runs once for each level-up delay.
        titleDelay_ -= dt;
        if (titleDelay_ < 0)
            ShowAnimTitle();
    }
    if (titleFade_ != TitleFade::None)
        StepTitleFade(dt);
    if (segments_.empty())
        return;
    Segment& s = segments_.front();
    s.elapsed += dt;
    // A segment of zero length, as from a zero gain, counts as finished in its first step.
    const float t = s.seconds > 0 ? std::clamp(s.elapsed / s.seconds, 0.0f, 1.0f) : 1.0f;
    fillImage->SetFillAmount(s.fillFrom + (s.fillTo - s.fillFrom) * t);
    // Rounded to the nearest whole number: a quarter of the way from 20 to 50 is 27.5 and shows as
    // 28.
    WriteExp(static_cast<int>(std::lround(s.from + (s.to - s.from) * t)), s.max);
    if (t < 1.0f)
        return;
    // The callback is moved out and the segment removed before it runs, so it may itself change
    // the queue. After pop_front the reference s must not be used.
    std::function<void()> onEnd = std::move(s.onEnd);
    segments_.pop_front();
    if (onEnd)
        onEnd();
}

// Like the text getters below, gives a neutral value when its part does not exist, so it can be
// asked before Build.
float LevelSliderView::Fill() const {
    const engine::UiImage* image = fillImage.Get();
    return image ? image->FillAmount() : 0.0f;
}

std::string LevelSliderView::LevelText() const {
    return lvText ? lvText->GetText() : std::string();
}
std::string LevelSliderView::ExpText() const {
    return expText ? expText->GetText() : std::string();
}
std::string LevelSliderView::TitleText() const {
    return txtTitle ? txtTitle->GetText() : std::string();
}
float LevelSliderView::TitleAlpha() const {
    return txtTitle ? txtTitle->GetColor().a : 0.0f;
}
bool LevelSliderView::IsMarkerShown() const {
    const engine::SceneObject* marker = AvatarNoti.Get();
    return marker != nullptr && marker->ActiveSelf();
}
// Reads the scale whether or not the marker is active; a hidden marker can still report 1, so
// IsMarkerShown has to be asked as well.
float LevelSliderView::MarkerScale() const {
    const engine::SceneObject* marker = AvatarNoti.Get();
    return marker != nullptr ? marker->Transform().LocalScale().x : 0.0f;
}

}  // namespace Morvik::Solitaire::Gameplay::UIs
