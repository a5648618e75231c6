#include "ui/level_slider_view.h"

#include <algorithm>
#include <cmath>

#include "config/config_manager.h"
#include "engine/graphics.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/settings_store.h"
#include "engine/time.h"
#include "model/game_model.h"
#include "ui/popups/popup_parts.h"
#include "ui/sound_manager.h"
#include "ui/ui_pictures.h"

namespace Morvik::Solitaire::Gameplay::UIs {

namespace {
namespace Parts = Spider::Popup::Parts;
using Spider::MVC::GameModel;

constexpr float kPopSeconds = 1.0f;
constexpr float kTitleDelay = 1.0f;
constexpr engine::Color kTrack{0.82f, 0.84f, 0.8f, 1};
constexpr engine::Color kFill{0.95f, 0.68f, 0.16f, 1};

float Ratio(int exp, int required) {
    return required > 0
               ? std::clamp(static_cast<float>(exp) / static_cast<float>(required), 0.0f, 1.0f)
               : 1.0f;
}
}  // namespace

int LevelSliderView::MaxLevel() {
    return Spider::Config::ConfigManager::Instance().LevelUserConfig.MaxLevelUser;
}

void LevelSliderView::Build(engine::Vec2 size) {
    engine::SceneObject& root = Object();
    root.Transform().SetSizeDelta(size);
    const float w = size.x;
    lvText = Parts::Label(root, "TxtLevel", {-w / 2 + 90, 0}, {170, 80}, 46, Parts::kInk)
                 .Handle<engine::Text>();
    txtTitle = Parts::Label(root, "TxtTitle", {60, 45}, {w - 260, 60}, 38, Parts::kInk)
                   .Handle<engine::Text>();
    engine::SceneObject& track = Parts::Box(root, "Track", {60, -25}, {w - 260, 44});
    Parts::Plate(track, kTrack);
    engine::SceneObject& fill = track.GetScene().CreateObject("Fill", &track);
    fill.Transform().StretchToParent();
    // A plain quad: a cut rounded plate would squeeze its corners as the bar fills.
    auto& image = fill.AddComponent<engine::UiImage>();
    image.SetType(engine::ImageType::Filled);
    image.SetFillOrigin(engine::FillOrigin::Left);
    image.SetColor(kFill);
    image.SetHitTestable(false);
    fillImage = image.Handle<engine::UiImage>();
    expText = Parts::Label(track, "TxtExp", {0, 0}, {w - 260, 44}, 30, Parts::kInk)
                  .Handle<engine::Text>();
    engine::SceneObject& marker = Parts::Box(root, "AvatarNoti", {-w / 2 + 160, 40}, {28, 28});
    Parts::Plate(marker, {0.86f, 0.2f, 0.2f, 1});
    marker.SetActive(false);
    AvatarNoti = marker.Handle();
}

void LevelSliderView::ChangeLvText() {
    lvText->SetText(Parts::Localised("User_Level", "Lv") + "." + std::to_string(currentlv));
}

void LevelSliderView::WriteExp(int value, int max) {
    expText->SetText(std::to_string(value) + "/" + std::to_string(max));
}

void LevelSliderView::SetSlider(const Spider::Data::LevelInfo& lastLevel) {
    segments_.clear();
    currentlv = lastLevel.Level;
    ChangeLvText();
    if (lastLevel.Required != 0 && lastLevel.Level < MaxLevel()) {
        WriteExp(lastLevel.Exp, lastLevel.Required);
        fillImage->SetFillAmount(Ratio(lastLevel.Exp, lastLevel.Required));
    } else {
        expText->SetText("MAX");
        fillImage->SetFillAmount(1);
    }
    UpdateSliderView();
}

void LevelSliderView::TweenSlider(const Spider::Data::LevelInfo& last,
                                  const Spider::Data::LevelInfo& current, int exp) {
    segments_.clear();
    const int maxLevel = MaxLevel();
    if (last.Level >= maxLevel) {
        engine::Log::Info("Max lv, do nothing");
        return;
    }
    const float lastFill = Ratio(last.Exp, last.Required);
    if (current.Level < maxLevel && current.Level == last.Level) {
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
        const float d = share * kGainSeconds;
        engine::Ref<LevelSliderView> self = Handle<LevelSliderView>();
        const int level = current.Level;
        const int required = current.Required;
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
    lvText->Object().Transform().SetLocalScale({1.5f, 1.5f, 1});
    popSeconds_ = kPopSeconds;
    if (auto* sound = Spider::Sound::SoundManager::Instance())
        sound->PlaySoundFx(Spider::Sound::TypeSound::level_up);
    GameModel::Instance().SetNewTitle();
    titleDelay_ = kTitleDelay;
}

void LevelSliderView::ShowAnimTitle() {
    UpdateSliderView();
    GameModel& model = GameModel::Instance();
    if (model.IsNewNotiTitle && model.CheckUnLockNewTitle())
        txtTitle->SetText(model.GetAuToChangeTitleName());
}

void LevelSliderView::UpdateSliderView() {
    const GameModel& model = GameModel::Instance();
    const auto& titles = Spider::Config::ConfigManager::Instance().titlesData.item;
    const int id = model.IdTitleSelected;
    // A stored choice outside the title list (a damaged profile) shows the first title.
    if (id >= 0 && id < static_cast<int>(titles.size()))
        txtTitle->SetText(titles[static_cast<std::size_t>(id)].title);
    else
        txtTitle->SetText(titles.empty() ? std::string() : titles.front().title);
    UpdateNoti();
}

void LevelSliderView::UpdateNoti() {
    engine::SceneObject* marker = AvatarNoti.Get();
    if (marker != nullptr)
        marker->SetActive(GameModel::Instance().IsNewNotiTitle);
}

void LevelSliderView::OnFrame() {
    const float dt = engine::Time::Delta();
    if (popSeconds_ >= 0) {
        popSeconds_ -= dt;
        const float s = 1.0f + 0.5f * std::max(popSeconds_, 0.0f) / kPopSeconds;
        lvText->Object().Transform().SetLocalScale({s, s, 1});
        if (popSeconds_ < 0)
            lvText->Object().Transform().SetLocalScale({1, 1, 1});
    }
    if (titleDelay_ >= 0) {
        titleDelay_ -= dt;
        if (titleDelay_ < 0)
            ShowAnimTitle();
    }
    if (segments_.empty())
        return;
    Segment& s = segments_.front();
    s.elapsed += dt;
    const float t = s.seconds > 0 ? std::clamp(s.elapsed / s.seconds, 0.0f, 1.0f) : 1.0f;
    fillImage->SetFillAmount(s.fillFrom + (s.fillTo - s.fillFrom) * t);
    WriteExp(static_cast<int>(std::lround(s.from + (s.to - s.from) * t)), s.max);
    if (t < 1.0f)
        return;
    std::function<void()> onEnd = std::move(s.onEnd);
    segments_.pop_front();
    if (onEnd)
        onEnd();
}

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
bool LevelSliderView::IsMarkerShown() const {
    const engine::SceneObject* marker = AvatarNoti.Get();
    return marker != nullptr && marker->ActiveSelf();
}

}  // namespace Morvik::Solitaire::Gameplay::UIs
