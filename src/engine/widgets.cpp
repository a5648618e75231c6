/*
 * Runs three UI controls: a two-state toggle, a free scrolling viewport and a pager that comes to
 * rest on whole pages. The toggle pushes its state into two optional objects. Both scrollers move
 * one content object by writing its anchored position: drags arrive as screen deltas, are
 * converted to local units and smoothed into a velocity. ScrollView spends that velocity as a
 * per-frame glide, whereas PagedScroller reads it at release to choose a page and lets a tween
 * slide there. PagedScroller needs SetContent before AddPage, and its page numbers count active
 * children.
 */
#include "engine/widgets.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/scene.h"
#include "engine/time.h"

namespace engine {

// --- Toggle ---

void Toggle::SetIsOn(bool on, bool notify) {
    const bool changed = on != on_;
    on_ = on;
    // Runs even when the value is unchanged, which puts the two objects back in step; listeners
    // come last, so they see the new state already shown.
    ShowState();
    if (changed && notify)
        OnValueChanged.Raise(on_);
}

void Toggle::SetStateObjects(SceneObject* onObject, SceneObject* offObject) {
    // A null pointer stores an empty reference, and ShowState then skips that side.
    onObject_ = onObject ? onObject->Handle() : Ref<SceneObject>{};
    offObject_ = offObject ? offObject->Handle() : Ref<SceneObject>{};
    ShowState();
}

void Toggle::ShowState() {
    if (SceneObject* o = onObject_.Get())
        o->SetActive(on_);
    if (SceneObject* o = offObject_.Get())
        o->SetActive(!on_);
}

// --- ScrollView ---

void ScrollView::OnCreated() {
    if (!Object().GetComponent<RectMask>())
        Object().AddComponent<RectMask>();
}

void ScrollView::SetContent(SceneObject& content) {
    assert(content.Parent() == &Object() && "the content must be a child of the scroll view");
    content_ = content.Handle();
}

Vec2 ScrollView::ToLocalDelta(Vec2 screenDelta) const {
    const Affine2 toScreen =
        GetScene().MainCamera().WorldToScreenMatrix() * Object().Transform().WorldMatrix();
    // A drag is a displacement, so it goes through the inverse as a vector, not as a point.
    return toScreen.Inverse().ApplyVector(screenDelta);
}

// Gives the range of anchored positions that keeps the viewport covered, worked out from where the
// content is now. Example: view width 300, content width 1000, pos.x -200 and left -200 give
// spareX 700, so x may run from -700 to 0. Without content both ends are zero.
void ScrollView::Limits(Vec2& min, Vec2& max) const {
    const SceneObject* content = content_.Get();
    min = max = {0, 0};
    if (!content)
        return;
    const Vec2 view = Object().Transform().Size();
    const Vec2 size = content->Transform().Size();
    const Vec2 pos = content->Transform().AnchoredPosition();
    const Rect r = content->Transform().LocalRect();
    const Vec2 local = content->Transform().LocalPosition().XY();
    const Rect viewRect = Object().Transform().LocalRect();
    // Where the content's edges are now, relative to the viewport's edges.
    const float left = local.x + r.x - viewRect.x;
    const float top = local.y + r.y + r.height - (viewRect.y + viewRect.height);
    // Content smaller than the view has nothing to spare, so min and max coincide and the axis is
    // pinned to the left or top edge.
    const float spareX = std::max(0.0f, size.x - view.x);
    const float spareY = std::max(0.0f, size.y - view.y);
    // Left edge between -spareX and 0; top edge between 0 and +spareY.
    min = {pos.x - left - spareX, pos.y - top};
    max = {pos.x - left, pos.y - top + spareY};
}

// x runs from 0 at the left end to 1 at the right, y from 0 at the top to 1 at the bottom. An axis
// with no room to scroll reports 0, which also avoids dividing by zero.
Vec2 ScrollView::NormalizedPosition() const {
    const SceneObject* content = content_.Get();
    if (!content)
        return {0, 0};
    Vec2 mn, mx;
    Limits(mn, mx);
    const Vec2 pos = content->Transform().AnchoredPosition();
    const float nx = mx.x > mn.x ? (mx.x - pos.x) / (mx.x - mn.x) : 0;
    const float ny = mx.y > mn.y ? (pos.y - mn.y) / (mx.y - mn.y) : 0;
    return {nx, ny};
}

void ScrollView::SetNormalizedPosition(Vec2 n) {
    SceneObject* content = content_.Get();
    if (!content)
        return;
    Vec2 mn, mx;
    Limits(mn, mx);
    // x interpolates from max to min because showing more of the right side means moving the
    // content left.
    content->Transform().SetAnchoredPosition(
        {Lerp(mx.x, mn.x, Clamp01(n.x)), Lerp(mn.y, mx.y, Clamp01(n.y))});
    OnScrolled.Raise(NormalizedPosition());
}

void ScrollView::OnBeginDrag(const PointerData&) {
    dragging_ = scrolling_ && content_;
    // Taking hold of gliding content stops it.
    velocity_ = {0, 0};
}

void ScrollView::ScrollBy(Vec2 step) {
    SceneObject* content = content_.Get();
    if (!content)
        return;
    // A locked axis loses its step but is still clamped below.
    if (!horizontal_)
        step.x = 0;
    if (!vertical_)
        step.y = 0;
    Vec2 mn, mx;
    Limits(mn, mx);
    const Vec2 pos = content->Transform().AnchoredPosition() + step;
    const Vec2 clamped{std::clamp(pos.x, mn.x, mx.x), std::clamp(pos.y, mn.y, mx.y)};
    // Hitting an end stops the glide along that axis.
    if (clamped.x != pos.x)
        velocity_.x = 0;
    if (clamped.y != pos.y)
        velocity_.y = 0;
    content->Transform().SetAnchoredPosition(clamped);
    OnScrolled.Raise(NormalizedPosition());
}

void ScrollView::OnDrag(const PointerData& d) {
    if (!dragging_)
        return;
    const Vec2 step = ToLocalDelta(d.delta);
    ScrollBy(step);
    // The speed of the last moves, smoothed, is what a release hands on to the glide.
    const float dt = std::max(Time::Delta(), 1e-3f);
    // Blends half old, half new: steady steps of 10 units in 0.01 s give 500 after the first event
    // and 750 after the second, approaching 1000. It follows ScrollBy, which may have zeroed an
    // axis.
    velocity_ = Lerp(velocity_, step / dt, 0.5f);
}

void ScrollView::OnEndDrag(const PointerData&) {
    dragging_ = false;
    if (!inertia_)
        velocity_ = {0, 0};
}

void ScrollView::OnFrame() {
    if (dragging_ || (velocity_.x == 0 && velocity_.y == 0))
        return;
    const float dt = Time::Delta();
    ScrollBy(velocity_ * dt);
    // Raising the rate to dt makes the slowdown independent of frame rate: a rate of 0.25 leaves
    // half the speed after 0.5 s, however many frames that took.
    velocity_ = velocity_ * std::pow(decelerationRate_, dt);
    // The decay alone would only creep towards zero, and the early return above needs an exact
    // zero.
    if (Length(velocity_) < 1)
        velocity_ = {0, 0};
}

// --- PagedScroller ---

void PagedScroller::OnCreated() {
    if (!Object().GetComponent<RectMask>())
        Object().AddComponent<RectMask>();
}

void PagedScroller::OnDisabled() {
    // A hidden pager does not keep sliding; it is put on its page at once.
    if (settle_.IsActive())
        settle_.Complete();
    dragging_ = false;
}

void PagedScroller::SetContent(SceneObject& content) {
    content_ = content.Handle();
    PlacePages();
    UpdateArrows();
}

void PagedScroller::OnFrame() {
    if (!content_ || PageWidth() == placedWidth_ || dragging_)
        return;
    // The running slide aims at an offset computed from the old width, so it must stop before the
    // pages are laid out again.
    settle_.Kill();
    PlacePages();
    content_->Transform().SetAnchoredPosition({-PageWidth() * static_cast<float>(current_), 0});
}

float PagedScroller::PageWidth() const {
    return Object().Transform().Size().x;
}

int PagedScroller::PageCount() const {
    const SceneObject* content = content_.Get();
    if (!content)
        return 0;
    int n = 0;
    for (const auto& c : content->Children())
        n += c->ActiveSelf() ? 1 : 0;
    return n;
}

// Lays active pages side by side, each one viewport wide, and skips inactive ones without leaving
// a gap. With a width of 400 and three pages the content is 1200 wide, page 2 sits at 800, and
// content at -800 shows it.
void PagedScroller::PlacePages() {
    SceneObject* content = content_.Get();
    if (!content)
        return;
    const float w = PageWidth();
    placedWidth_ = w;
    const Vec2 view = Object().Transform().Size();
    RectTransform& ct = content->Transform();
    ct.SetAnchors({0, 0.5f}, {0, 0.5f});
    ct.SetPivot({0, 0.5f});
    ct.SetSizeDelta({w * static_cast<float>(std::max(1, PageCount())), view.y});
    // During a slide or a drag the x position belongs to the tween or the pointer, so only a
    // resting pager is put on its page here.
    if (!settle_.IsActive() && !dragging_) {
        ct.SetAnchoredPosition({-w * static_cast<float>(current_), 0});
    }
    int i = 0;
    for (const auto& page : content->Children()) {
        if (!page->ActiveSelf())
            continue;
        RectTransform& pt = page->Transform();
        pt.SetAnchors({0, 0}, {0, 1});
        pt.SetPivot({0, 0.5f});
        pt.SetSizeDelta({w, 0});
        pt.SetAnchoredPosition({w * static_cast<float>(i), 0});
        ++i;
    }
}

int PagedScroller::AddPage(SceneObject& page) {
    SceneObject* content = content_.Get();
    assert(content && "SetContent comes before AddPage");
    page.SetParent(content, ParentMode::KeepLocal);
    PlacePages();
    UpdateArrows();
    return PageCount() - 1;
}

void PagedScroller::GoToPage(int page, bool animated) {
    SceneObject* content = content_.Get();
    const int count = PageCount();
    if (!content || count == 0)
        return;
    page = std::clamp(page, 0, count - 1);
    // Raised before current_ changes, so a listener can still tell the old page from the new.
    if (page != current_)
        OnPageChanging.Raise(page);
    current_ = page;
    UpdateArrows();
    // An earlier slide left running would keep writing x over the new position.
    settle_.Kill();
    const float targetX = -PageWidth() * static_cast<float>(page);
    if (!animated) {
        content->Transform().SetAnchoredPosition({targetX, 0});
        OnPageSettled.Raise(page);
        return;
    }
    // Even when already on the page the settle runs, so every request ends with the event.
    auto self = Handle<PagedScroller>();
    settle_ = Tween::AnchorMoveX(*content, targetX, settleSeconds_)
                  .OnComplete([self, page] {
                      if (PagedScroller* s = self.Get())
                          s->OnPageSettled.Raise(page);
                  })
                  .Start();
}

void PagedScroller::SetArrows(Clickable* previous, Clickable* next) {
    auto self = Handle<PagedScroller>();
    if (previous) {
        previousArrow_ = previous->Handle<Clickable>();
        previous->OnClick.Subscribe([self](const PointerData&) {
            if (PagedScroller* s = self.Get())
                s->PreviousPage();
        });
    }
    if (next) {
        nextArrow_ = next->Handle<Clickable>();
        next->OnClick.Subscribe([self](const PointerData&) {
            if (PagedScroller* s = self.Get())
                s->NextPage();
        });
    }
    UpdateArrows();
}

void PagedScroller::UpdateArrows() {
    const int count = PageCount();
    if (Clickable* p = previousArrow_.Get())
        p->Object().SetActive(current_ > 0);
    // With three pages, page 0 shows only next, page 1 both and page 2 only previous; with no
    // pages and current_ at 0 both are hidden.
    if (Clickable* n = nextArrow_.Get())
        n->Object().SetActive(current_ < count - 1);
}

float PagedScroller::ToLocalX(float screenDx) const {
    const Affine2 toScreen =
        GetScene().MainCamera().WorldToScreenMatrix() * Object().Transform().WorldMatrix();
    return toScreen.Inverse().ApplyVector({screenDx, 0}).x;
}

void PagedScroller::OnBeginDrag(const PointerData&) {
    SceneObject* content = content_.Get();
    if (!scrolling_ || !content)
        return;
    settle_.Kill();
    dragging_ = true;
    // The drag starts from wherever an interrupted slide left the content, while current_ already
    // names the page that slide was heading for.
    dragStartX_ = content->Transform().AnchoredPosition().x;
    dragDistance_ = 0;
    velocity_ = 0;
}

void PagedScroller::OnDrag(const PointerData& d) {
    SceneObject* content = content_.Get();
    if (!dragging_ || !content)
        return;
    const float dx = ToLocalX(d.delta.x);
    dragDistance_ += dx;
    const float dt = std::max(Time::Delta(), 1e-3f);
    velocity_ = velocity_ * 0.5f + (dx / dt) * 0.5f;
    const float minX = -PageWidth() * static_cast<float>(std::max(0, PageCount() - 1));
    // Only the position is clamped, not the distance: from page 0, dragging 150 right and then 50
    // back leaves a total of 100, and the content stays at 0 until the overshoot is undone.
    content->Transform().SetAnchoredPosition(
        {std::clamp(dragStartX_ + dragDistance_, minX, 0.0f), 0});
}

void PagedScroller::OnEndDrag(const PointerData&) {
    if (!dragging_)
        return;
    dragging_ = false;
    const float w = PageWidth();
    // A short fast flick turns the page as well as a long slow drag.
    constexpr float kFlickSpeed = 1000;  // local units per second
    int target = current_;
    // Leftward motion is negative and leads to the next page. With a width of 400 and a
    // swipeFraction_ of 0.25, a slow drag past -100 is enough.
    if (dragDistance_ < -w * swipeFraction_ || velocity_ < -kFlickSpeed)
        target = current_ + 1;
    if (dragDistance_ > w * swipeFraction_ || velocity_ > kFlickSpeed)
        target = current_ - 1;
    // GoToPage clamps a target beyond either end, and an unchanged target slides the content back
    // to its page.
    GoToPage(target);
}

}  // namespace engine
