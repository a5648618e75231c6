#include "board/show_hide_bar.h"

#include "engine/scene.h"
#include "engine/tween.h"
#include "model/game_model.h"

namespace Morvik::Spider::UI {

void ShowHideBar::StopTweens() {
    if (!top_ || !bottom_)
        return;
    GetScene().Tweens().KillTweensOf(*top_);
    GetScene().Tweens().KillTweensOf(*bottom_);
}

void ShowHideBar::OnEnabled() {
    // The bars follow the orientation the board is laid out for now, not always landscape.
    if (MVC::GameModel::Instance().IsPotrait())
        SetPortrait();
    else
        SetLandscape();
}

void ShowHideBar::SetLandscape() {
    if (!top_ || !bottom_)
        return;
    StopTweens();
    rv_ = 1;
    engine::Vec3 t = top_->Transform().LocalPosition();
    top_->Transform().SetLocalPosition({t.x, kHiddenY, t.z});
    engine::Vec3 b = bottom_->Transform().LocalPosition();
    bottom_->Transform().SetLocalPosition({b.x, 0, b.z});
    if (bottom_->ChildCount() > 0)
        bottom_->Child(0)->Transform().SetLocalScale(0.8f);
}

void ShowHideBar::SetPortrait() {
    if (!top_ || !bottom_)
        return;
    StopTweens();
    engine::Vec3 b = bottom_->Transform().LocalPosition();
    bottom_->Transform().SetLocalPosition({b.x, 0, b.z});
    if (bottom_->ChildCount() > 0)
        bottom_->Child(0)->Transform().SetLocalScale(1);
}

void ShowHideBar::OnShowBarClick() {
    if (!top_ || !bottom_)
        return;
    StopTweens();
    // The direction turns first, so the press right after SetLandscape already swaps the bars.
    rv_ = -rv_;
    engine::Tween::LocalMoveY(*top_, rv_ < 0 ? 0 : kHiddenY, 0.15f).Start();
    engine::Tween::LocalMoveY(*bottom_, rv_ < 0 ? kHiddenY : 0, 0.15f).Start();
}

}  // namespace Morvik::Spider::UI
