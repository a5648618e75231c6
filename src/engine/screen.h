#pragma once
// The screen as the game sees it: size in pixels, safe area, orientation, change events.
//
//   Width, Height, SafeArea, Dpi, Aspect (width / height), IsPortrait (width < height strictly;
//   a square screen counts as landscape)
//   SetOrientation   portrait, landscape or auto; on the desktop the frame loop turns the window
//   OnChanged        raised by the frame loop when size or safe area change
#include "engine/event.h"
#include "engine/platform.h"

namespace engine {

enum class Orientation { Portrait, Landscape, Auto };

class Screen {
  public:
    [[nodiscard]] int Width() const { return info_.width; }
    [[nodiscard]] int Height() const { return info_.height; }
    [[nodiscard]] ScreenRect SafeArea() const { return info_.safeArea; }
    [[nodiscard]] float Dpi() const { return info_.dpi; }
    [[nodiscard]] float Aspect() const {
        return info_.height == 0 ? 1.0f : static_cast<float>(info_.width) / info_.height;
    }
    [[nodiscard]] bool IsPortrait() const { return info_.width < info_.height; }
    [[nodiscard]] const ScreenInfo& Info() const { return info_; }

    [[nodiscard]] Orientation RequestedOrientation() const { return orientation_; }
    void SetOrientation(Orientation orientation) {
        orientation_ = orientation;
        OnOrientationRequested.Raise(orientation);
    }

    // Frame loop: takes the platform's screen; raises OnChanged when it differs.
    void Apply(const ScreenInfo& info) {
        if (info == info_)
            return;
        info_ = info;
        OnChanged.Raise(info_);
    }

    Event<const ScreenInfo&> OnChanged;
    Event<Orientation> OnOrientationRequested;

  private:
    ScreenInfo info_;
    Orientation orientation_ = Orientation::Auto;
};

}  // namespace engine
