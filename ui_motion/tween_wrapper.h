#pragma once
// TweenWrapper: ready-made tweens for texts and widgets - a typewriter that
// types a text or counts a number up, a delayed show or hide, and fades.

#include <string>

#include "engine/tween/tween.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

class TweenWrapper {
public:
  // Types `endVal` out over 1 s (sped up by `speed`).
  static engine::Tween TypeWriter(engine::Text* text, const std::string& endVal, float speed);
  // Counts from startingVal to endVal over 1 s (sped up by `speed`).
  static engine::Tween TypeWriter(engine::Text* text, int endVal, int startingVal, float speed);
  // After `duration` s, `obj` is shown exactly when endVal is not 0.
  static engine::Tween Toggle(engine::GameObject* obj, int endVal, float duration);
  // From opacity startVal to endVal over `speed` s (real time).
  static engine::Tween Fade(engine::Image* image, float endVal, float startVal, float speed);
  static engine::Tween Fade(engine::Text* text, float endVal, float startVal, float speed);
};
