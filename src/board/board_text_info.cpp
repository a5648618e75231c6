/*
 * Shows the notice with two chained opacity tweens: the end of the fade-in starts a delayed
 * fade-out. Each new request stops both first, so an older fade-out cannot hide a newer text.
 */
#include "board/board_text_info.h"

#include <algorithm>

#include "engine/graphics.h"

namespace Morvik::Spider::UI {

void BoardTextInfo::StopFades() {
    tweenFade_.Kill();
    tweenFade2_.Kill();
}

void BoardTextInfo::ShowInfo(const std::string& info, float duration) {
    StopFades();
    // The minimum keeps the fade-out's delay, duration - 0.6, at 0.4 seconds or more. A duration
    // of 2 takes 0.3 + 1.4 + 0.2 = 1.9 seconds.
    duration = std::max(duration, 1.0f);
    txtInfo_->SetText(info);
    engine::Ref<BoardTextInfo> self = Handle<BoardTextInfo>();
    tweenFade_ = engine::Tween::Fade(*canvasGroup_, 1, 0.3f)
                     .OnComplete([self, duration] {
                         BoardTextInfo* b = self.Get();
                         if (!b)
                             return;
                         b->tweenFade2_ = engine::Tween::Fade(*b->canvasGroup_, 0, 0.2f)
                                              .SetDelay(duration - 0.6f)
                                              .Start();
                     })
                     .Start();
}

void BoardTextInfo::ForceHideInfor() {
    StopFades();
    tweenFade_ = engine::Tween::Fade(*canvasGroup_, 0, 0.2f).Start();
}

const std::string& BoardTextInfo::Text() const {
    return txtInfo_->GetText();
}

float BoardTextInfo::Alpha() const {
    return canvasGroup_->Alpha();
}

}  // namespace Morvik::Spider::UI
