/*
 * Builds tweens that drive a widget through a getter and setter pair and hands each to the caller.
 * Callbacks hold the widget by engine::Ref and test it before use, since a tween can outlast its
 * target. Typewriter progress lives in a float shared by both callbacks, while fades read theirs
 * back from the widget's alpha.
 */
#include "ui_motion/tween_wrapper.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace {
// Applies startVal at once, so the getter begins from it. Here speed is the duration: a larger
// value fades more slowly, unlike in TypeWriter.
template <class G>
engine::Tween FadeGraphic(G* g, float endVal, float startVal, float speed) {
  if (g == nullptr) return engine::Tween();
  engine::Color c = g->color();
  c.a = startVal;
  g->SetColor(c);
  engine::Ref<G> ref(g);
  return engine::Tweens::To(
             g, [ref] { return ref ? ref->color().a : 0.0f; },
             [ref](float a) {
               if (!ref) return;
               // Rereading the colour each step keeps RGB changes made during the fade.
               engine::Color k = ref->color();
               k.a = a;
               ref->SetColor(k);
             },
             endVal, speed)
      .SetUpdate(true);
}
}  // namespace

engine::Tween TweenWrapper::TypeWriter(engine::Text* text, const std::string& endVal, float speed) {
  if (text == nullptr) return engine::Tween();
  engine::Ref<engine::Text> ref(text);
  auto counter = std::make_shared<float>(0.0f);
  return engine::Tweens::To(
             text, [counter] { return *counter; },
             [counter, ref, endVal](float v) {
               *counter = v;
               // A negative float must be clamped before the cast to size_t, which would be
               // undefined. For "Hello", v = 2.7 gives n = 2, showing "He".
               const size_t n = std::min(endVal.size(), static_cast<size_t>(std::max(0.0f, v)));
               if (ref) ref->SetText(endVal.substr(0, n));
             },
             static_cast<float>(endVal.size()), 1.0f)
      .SetTimeScale(speed);
}

engine::Tween TweenWrapper::TypeWriter(engine::Text* text, int endVal, int startingVal, float speed) {
  if (text == nullptr) return engine::Tween();
  engine::Ref<engine::Text> ref(text);
  auto counter = std::make_shared<float>(static_cast<float>(startingVal));
  text->SetText(std::to_string(startingVal));
  return engine::Tweens::To(
             text, [counter] { return *counter; },
             [counter, ref](float v) {
               *counter = v;
               // Rounds to nearest: 9.6 shows 10, where a bare cast would show 9.
               if (ref) ref->SetText(std::to_string(static_cast<int>(std::lround(v))));
             },
             static_cast<float>(endVal), 1.0f)
      .SetTimeScale(speed);
}

engine::Tween TweenWrapper::Toggle(engine::GameObject* obj, int endVal, float duration) {
  engine::Ref<engine::GameObject> ref(obj);
  // The target is tested only when the delay ends.
  return engine::Tweens::DelayedCall(duration, [ref, endVal] {
    if (engine::GameObject* o = ref.get()) o->SetActive(endVal != 0);
  });
}

engine::Tween TweenWrapper::Fade(engine::Image* image, float endVal, float startVal, float speed) {
  return FadeGraphic(image, endVal, startVal, speed);
}

engine::Tween TweenWrapper::Fade(engine::Text* text, float endVal, float startVal, float speed) {
  return FadeGraphic(text, endVal, startVal, speed);
}
