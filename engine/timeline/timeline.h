#pragma once
// Timeline: plays a cut-scene's tracks on one clock from the moment its
// object is shown — camera shots and subtitles — and hides its object when
// it has run `duration` seconds (which is how a cut-scene ends: the
// cut-scene's own hide hook does the rest). Game time by default, so a
// paused level pauses its cut-scene too.
//
// Signals: at its `time` a signal runs its calls, once per play (the
// animation events of a cut-scene: a door that is open, a passenger who is
// in, a prop whose part is over). Jumping past one with Evaluate runs it too.
//
// Camera shots: during [start, start + duration] the shot's camera object is
// shown and moved from `from` to `to` (eased), looking at `lookAt` when set,
// else along the move's rotation. Between shots and at the end the cut-scene
// camera is hidden again, so the game's own camera is what draws.
//
// Scene form:
//   {"type": "Timeline", "duration": 6, "camera": "Cameras/CutSceneCamera",
//    "subtitleText": "Canvas/CutSceneBars/Subtitle",
//    "shots": [{"start": 0, "duration": 3, "from": "Shot1/From", "to": "Shot1/To", "lookAt": "Shot1/Look"}],
//    "subtitles": [{"start": 0.3, "duration": 2.5, "subtitleText": "..."}],
//    "signals": [{"time": 1.5, "onReached": [{"target": "Truck", "component": "AnimationEvents",
//                                              "method": "FrontDoorOpen"}]}]}

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/timeline/subtitle_track.h"
#include "engine/ui/ui_event.h"

namespace engine {

class GameObject;
class Text;

struct CameraShot {
  float start = 0.0f;
  float duration = 3.0f;
  Ref<GameObject> from, to, lookAt;

  static void Declare(FieldSet<CameraShot, CameraShot>& f);
};

struct TimelineSignal {
  float time = 0.0f;
  UiEventList onReached;

  static void Declare(FieldSet<TimelineSignal, TimelineSignal>& f);
};

class Timeline : public Component {
  ENGINE_COMPONENT(Timeline)
public:
  float duration = 5.0f;
  bool realTime = false;
  bool hideWhenDone = true;
  Ref<GameObject> camera;  // the cut-scene camera the shots move
  std::vector<CameraShot> shots;
  Ref<Text> subtitleText;
  std::vector<SubtitleClip> subtitles;  // the subtitle track, in order
  std::vector<TimelineSignal> signals;

  float time() const { return time_; }
  bool finished() const { return finished_; }
  // Jumps to a time and applies every track there (tests, skipping).
  void Evaluate(float time);

  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;

private:
  void ApplyShots(float time);
  void FireSignals(float from, float to);
  float time_ = 0.0f;
  bool finished_ = false;
};

}  // namespace engine
