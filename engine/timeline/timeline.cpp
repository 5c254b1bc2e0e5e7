/*
 * Runs a cut-scene from one clock, time_, which OnEnable resets and OnUpdate advances. Each step
 * goes through Evaluate, which fires the signals passed, then poses the camera, then writes the
 * subtitle. Camera and subtitle depend only on the current time, while signals depend on the
 * interval since the previous step. OnDisable clears what the tracks left showing.
 */
#include "engine/timeline/timeline.h"

#include <algorithm>

#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event_codec.h"

namespace engine {

void CameraShot::Declare(FieldSet<CameraShot, CameraShot>& f) {
  f.Field("start", &CameraShot::start);
  f.Field("duration", &CameraShot::duration);
  f.Field("from", &CameraShot::from);
  f.Field("to", &CameraShot::to);
  f.Field("lookAt", &CameraShot::lookAt);
}

void TimelineSignal::Declare(FieldSet<TimelineSignal, TimelineSignal>& f) {
  f.Field("time", &TimelineSignal::time);
  f.Field("onReached", &TimelineSignal::onReached);
}

ENGINE_DEFINE_COMPONENT(Timeline)
void Timeline::Declare(ComponentDecl<Timeline>& d) {
  d.Field("duration", &Timeline::duration);
  d.Field("realTime", &Timeline::realTime);
  d.Field("hideWhenDone", &Timeline::hideWhenDone);
  d.Field("camera", &Timeline::camera);
  d.Field("shots", &Timeline::shots);
  d.Field("subtitleText", &Timeline::subtitleText);
  d.Field("subtitles", &Timeline::subtitles);
  d.Field("signals", &Timeline::signals);
}

void Timeline::OnEnable() {
  finished_ = false;
  time_ = 0.0f;
  // The interval excludes its lower end, so a signal at 0 needs a start below 0; the Evaluate(0)
  // that follows sees no time passing and does not run it again.
  FireSignals(-1.0f, 0.0f);  // those at the very start
  Evaluate(0.0f);
}

void Timeline::OnUpdate() {
  if (finished_) return;
  const float dt = realTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  Evaluate(time_ + dt);
  if (time_ >= duration) {
    // With hideWhenDone off, the updates stop here and the last pose and subtitle stay up.
    finished_ = true;
    if (hideWhenDone) gameObject()->SetActive(false);
  }
}

void Timeline::OnDisable() {
  // Whatever ended it, the cut-scene camera and the subtitle go with it.
  if (GameObject* cam = camera.get()) cam->SetActive(false);
  if (Text* t = subtitleText.get()) {
    t->SetText("");
    t->SetColor(Color(1, 1, 1, 0));
  }
}

void Timeline::Evaluate(float time) {
  const float before = time_;
  time_ = std::max(0.0f, time);
  // Moving back or standing still runs no signals. A signal at 1.5 runs on the step from 1.4 to
  // 1.5, not on the one from 1.5 to 1.6.
  if (time_ > before) FireSignals(before, time_);
  ApplyShots(time_);
  SubtitleTrack::Evaluate(subtitles, time_, subtitleText.get());
}

void Timeline::FireSignals(float from, float to) {
  // Each signal in (from, to] once; a call may hide the cut-scene, which
  // ends the play there.
  for (size_t i = 0; i < signals.size() && isActiveAndEnabled(); ++i) {
    if (signals[i].time > from && signals[i].time <= to) signals[i].onReached.Invoke();
  }
}

namespace {
float SmoothStep(float t) { return t * t * (3.0f - 2.0f * t); }
}  // namespace

void Timeline::ApplyShots(float time) {
  GameObject* cam = camera.get();
  if (cam == nullptr) return;
  const CameraShot* current = nullptr;
  for (const CameraShot& s : shots) {
    // Both ends count and the later entry wins, so with shots at 0 to 3 and 3 to 6, time 3 belongs
    // to the second.
    if (time >= s.start && time <= s.start + s.duration) current = &s;
  }
  if (current == nullptr || !current->from) {
    cam->SetActive(false);
    return;
  }
  // Eased progress: 0.75 s into a 3 s shot gives 0.25, eased to about 0.156. A shot without length
  // sits at its end pose.
  const float t = current->duration > 0.0f ? SmoothStep(std::clamp((time - current->start) / current->duration, 0.0f, 1.0f)) : 1.0f;
  const Transform& a = current->from->transform();
  const Transform& b = current->to ? current->to->transform() : a;
  const Vector3G p = Vector3G::Lerp(a.position(), b.position(), t);
  QuaternionG q = QuaternionG::Slerp(a.rotation(), b.rotation(), t);
  if (GameObject* look = current->lookAt.get()) {
    const Vector3G dir = look->transform().position() - p;
    // Too close to the target there is no usable direction, so the interpolated rotation stays.
    if (dir.sqrMagnitude() > 1e-6f) q = QuaternionG::LookRotation(dir, Vector3G::up);
  }
  // Posed before it is shown, so it does not appear at its previous place.
  cam->transform().SetPositionAndRotation(p, q);
  cam->SetActive(true);
}

}  // namespace engine
