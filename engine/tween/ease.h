#pragma once
// The easing curves a tween can use, as fractions of the way from its start
// value (0) to its end value (1). Linear is every tween's default: the game's
// motion components rely on it.

namespace engine {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,          // overshoot past the ends
  InElastic, OutElastic, InOutElastic,  // overshoot past the ends
  InBounce, OutBounce, InOutBounce,
};

// The eased fraction after `elapsed` of `duration` seconds: exactly 0 at the
// start and exactly 1 at the end (or for a zero duration); Back and Elastic
// leave [0, 1] in between.
float EaseFraction(Ease ease, float elapsed, float duration);

}  // namespace engine
