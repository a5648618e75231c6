/*
 * Builds a ring with a circle of dots around it and plays them as a burst. Build must run first,
 * since it creates the objects and the two animator states that the other methods drive, and it
 * ends hidden. InitAnimAppearCard resets the scales, starts the halo's spin and switches the
 * animator to state 1; Hide stops the spin, returns to state 0 and deactivates the object. The
 * spin is a separate tween outside the animator, so both have to be stopped and both are asked in
 * IsAnimating.
 */
#include "cinematic/circle_card_cinematic.h"

#include <cmath>

#include "cinematic/procedural_art.h"
#include "engine/animator.h"
#include "engine/graphics.h"
#include "engine/scene.h"

namespace Morvik::Spider::Cinematic {

namespace {
constexpr float kPi = 3.14159265f;
}

void CircleCardCinematic::Build() {
    engine::Scene& scene = GetScene();
    engine::SceneObject& self = Object();
    self.Transform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    self.Transform().SetSizeDelta({kSize, kSize});
    engine::SceneObject& ring = scene.CreateObject("Ring", &self);
    ring.Transform().StretchToParent();
    ring.AddComponent<engine::UiImage>(Art::Ring()).SetHitTestable(false);
    ring_ = &ring;
    engine::SceneObject& halo = scene.CreateObject("Halo", &self);
    halo.Transform().StretchToParent();
    halo_ = &halo;
    for (int i = 0; i < kSparkles; ++i) {
        engine::SceneObject& dot = scene.CreateObject("Sparkle", &halo);
        // Spaces the dots evenly: with 12 of them, i = 3 gives a quarter turn and a place about
        // (0, 564) from the centre, as 1200 * 0.47 = 564.
        const float a = 2 * kPi * static_cast<float>(i) / kSparkles;
        dot.Transform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        dot.Transform().SetAnchoredPosition(
            {std::cos(a) * kSize * 0.47f, std::sin(a) * kSize * 0.47f});
        dot.Transform().SetSizeDelta({kSize * 0.06f, kSize * 0.06f});
        auto& image = dot.AddComponent<engine::UiImage>(Art::Dot());
        image.SetColor(i % 2 ? engine::Color{1, 0.85f, 0.4f, 1} : engine::Color{0.6f, 0.9f, 1, 1});
        image.SetHitTestable(false);
        sparkles_.push_back(&dot);
    }
    anim_ = &self.AddComponent<engine::Animator>();
    // State 0 shrinks the ring to nothing almost at once; the halo is left to Hide and
    // InitAnimAppearCard.
    anim_->AddState("State", 0, [this](engine::SceneObject&) {
        return engine::Tween::Scale(*ring_, 0.0f, 0.01f);
    });
    anim_->AddState("State", 1, [this](engine::SceneObject&) { return AppearClip(); });
    Hide();
}

// The ring opens past its size and settles while the sparkles fly out to it; then the ring
// breathes for as long as the state lasts.
engine::Tween CircleCardCinematic::AppearClip() {
    engine::Tween clip = engine::Tween::Timeline();
    clip.Append(engine::Tween::Scale(*ring_, 1, 0.5f).SetEase(engine::Ease::OutBack));
    clip.Join(engine::Tween::Scale(*halo_, 1, 0.6f).SetEase(engine::Ease::OutCubic));
    clip.Append(engine::Tween::Scale(*ring_, 0.92f, 0.7f)
                    .SetEase(engine::Ease::InOutSine)
                    .SetLoops(-1, engine::LoopType::Yoyo));
    clip.SetTarget(Object());
    return clip;
}

void CircleCardCinematic::InitAnimAppearCard(bool portrait) {
    engine::SceneObject& self = Object();
    self.Transform().SetLocalScale(portrait ? kPortraitScale : kLandscapeScale);
    self.Transform().SetPosition({0, 0, 0});
    self.SetActive(true);
    // Ring and halo must start from zero, because the clip gives only their end scales and a
    // replay would otherwise begin at the old size.
    ring_->Transform().SetLocalScale(0.0f);
    halo_->Transform().SetLocalScale(0.0f);
    halo_->Transform().SetLocalRotationZ(0);
    // The sparkles turn the other way from the ring's breathing, a full turn every 6 s.
    spin_.Kill();
    // -360 degrees looks the same as 0, so the endless loop restarts without a visible jump.
    spin_ = engine::Tween::Float(0, -360, 6,
                                 [halo = halo_->Handle()](float deg) {
                                     // The tween holds a handle and tests it, so a step after the
                                     // halo is gone does nothing.
                                     if (halo)
                                         halo->Transform().SetLocalRotationZ(deg);
                                 })
                .SetEase(engine::Ease::Linear)
                .SetLoops(-1)
                .SetTarget(*halo_)
                .Start();
    anim_->SetInteger("State", 1);
}

void CircleCardCinematic::Hide() {
    spin_.Kill();
    if (anim_)
        anim_->SetInteger("State", 0);
    Object().SetActive(false);
}

int CircleCardCinematic::State() const {
    return anim_ ? anim_->GetInteger("State") : 0;
}

bool CircleCardCinematic::IsAnimating() const {
    return spin_.IsActive() || (anim_ && anim_->IsPlaying());
}

}  // namespace Morvik::Spider::Cinematic
