/*
 * Builds a hanging spider from a thread and a body picture, then plays its entrance as three
 * tweens: a pop to full scale, an endless wriggle and a delayed descent. Build must run before
 * InitAnimSpider, which uses the body it creates. Hide stops whatever is playing, and each new
 * entrance begins with it.
 */
#include "cinematic/spider_view.h"

#include "cinematic/procedural_art.h"
#include "engine/graphics.h"
#include "engine/scene.h"

namespace Morvik::Spider::Cinematic {

void SpiderView::Build() {
    engine::Scene& scene = GetScene();
    engine::SceneObject& self = Object();
    self.Transform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    self.Transform().SetSizeDelta({kSize, kSize});
    // The thread starts at the spider's head and runs far enough up to leave any screen.
    engine::SceneObject& thread = scene.CreateObject("Thread", &self);
    thread.Transform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    // The thread grows upward from its lower end, 140 units above the centre. The body's pivot at
    // 0.6 of its 1400 height is that same point.
    thread.Transform().SetPivot({0.5f, 0});
    thread.Transform().SetAnchoredPosition({0, kSize * 0.1f});
    thread.Transform().SetSizeDelta({kSize * 0.012f, kSize * 12});
    auto& line = thread.AddComponent<engine::UiImage>();
    line.SetColor({0.92f, 0.92f, 0.95f, 0.85f});
    line.SetHitTestable(false);
    engine::SceneObject& body = scene.CreateObject("Body", &self);
    body.Transform().StretchToParent();
    // The body turns about the thread's end, so the wriggle reads as hanging.
    body.Transform().SetPivot({0.5f, 0.6f});
    auto& image = body.AddComponent<engine::UiImage>(Art::Spider());
    image.SetHitTestable(false);
    body_ = &body;
    self.SetActive(false);
}

void SpiderView::InitAnimSpider(engine::SceneObject& target, bool portrait) {
    Hide();
    engine::SceneObject& self = Object();
    self.SetActive(true);
    self.Transform().SetPosition({0, 0, 0});
    const float scale = portrait ? kPortraitScale : kLandscapeScale;
    self.Transform().SetLocalScale(0.0f);
    // The wriggle starts upright, swings to 7 degrees and back, and repeats until Hide kills it.
    body_->Transform().SetLocalRotationZ(0);
    tweens_.push_back(
        engine::Tween::Scale(self, scale, 0.45f).SetEase(engine::Ease::OutBack).Start());
    tweens_.push_back(engine::Tween::LocalRotateZ(*body_, 7, 0.6f)
                          .SetEase(engine::Ease::InOutSine)
                          .SetLoops(-1, engine::LoopType::Yoyo)
                          .Start());
    // The height is read once, so the spider does not follow a target that moves later. The
    // descent starts after 2 seconds and ends at 9.
    const float targetY = target.Transform().Position().y;
    tweens_.push_back(engine::Tween::MoveY(self, targetY, kDescentSeconds)
                          .SetEase(engine::Ease::InOutSine)
                          .SetDelay(kWaitBeforeDescent)
                          .Start());
}

void SpiderView::Hide() {
    for (const engine::TweenHandle& t : tweens_)
        t.Kill();
    tweens_.clear();
    // Position and scale are left alone, because InitAnimSpider sets both before showing the
    // spider again.
    if (body_)
        body_->Transform().SetLocalRotationZ(0);
    Object().SetActive(false);
}

// The wriggle has no end of its own, so this stays true after the descent until Hide is called.
bool SpiderView::IsAnimating() const {
    for (const engine::TweenHandle& t : tweens_) {
        if (t.IsActive())
            return true;
    }
    return false;
}

}  // namespace Morvik::Spider::Cinematic
