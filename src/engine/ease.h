#pragma once
// Easing curves: progress 0..1 in, eased progress out (Back and Elastic overshoot 0..1).
namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,  // the default of every tween that names no curve
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InCirc,
    OutCirc,
    InBack,
    OutBack,
    OutElastic,
    OutBounce,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;

[[nodiscard]] float Evaluate(Ease ease, float t);

}  // namespace engine
