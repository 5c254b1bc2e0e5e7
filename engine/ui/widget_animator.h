#pragma once
// Small state animations of a widget, driven by named parameters the way
// game code pokes them: SetBool("IsOpen", true), SetTrigger("open").
//
// Data lists states, each a set of property targets (scale, opacity,
// anchored position, colour) reached over a duration with an ease, and
// transitions, each a condition (a bool parameter equal to a value, or a
// trigger) that moves from one state (or any) to another. Each frame the
// first transition whose condition holds and that leads elsewhere is
// taken; a trigger is used up when it fires a transition. A state may ping-
// pong forever (loop), or go on to a `next` state, or hide its object, when
// it has finished. Opacity goes to a CanvasGroup on the object when there
// is one, else to the object's graphic. Runs on real time unless told
// otherwise, so pause panels animate at time scale 0.
//
//   {"type": "WidgetAnimator", "initialState": "Closed",
//    "states": [{"name": "Closed", "duration": 0.15, "scale": [0.8, 0.8, 1], "alpha": 0,
//                "deactivateAtEnd": true},
//               {"name": "Open", "duration": 0.25, "ease": "OutBack", "scale": [1, 1, 1], "alpha": 1}],
//    "transitions": [{"to": "Open", "bool": "IsOpen", "value": true},
//                    {"to": "Closed", "bool": "IsOpen", "value": false}]}

#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/vector2.h"
#include "engine/ui/ui_enums.h"
#include "math/vector3g.h"

namespace engine {

enum class UiEase { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InSine, OutSine,
                    InOutSine, InBack, OutBack, InOutBack, OutElastic, OutBounce };
// Eased fraction of t in [0, 1].
float ApplyUiEase(UiEase ease, float t);

struct WidgetAnimState {
  std::string name;
  float duration = 0.2f;
  UiEase ease = UiEase::OutQuad;
  bool loop = false;
  std::string next;
  bool deactivateAtEnd = false;
  bool hasScale = false, hasAlpha = false, hasPosition = false, hasColor = false;
  Vector3G scale{1, 1, 1};
  float alpha = 1.0f;
  Vector2 anchoredPosition;
  Color color;
};

struct WidgetAnimTransition {
  std::string from;  // empty or "Any": from every state
  std::string to;
  std::string parameter;
  bool trigger = false;
  bool value = true;  // wanted value of a bool parameter
};

class WidgetAnimator : public Component {
  ENGINE_COMPONENT(WidgetAnimator)
public:
  void OnEnable() override;
  void OnUpdate() override;

  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  // Enters a state at once (its values animate from where they are).
  void Play(const std::string& state);

  const std::string& currentState() const { return current_; }
  // 0..1 through the current state's animation (1 when settled).
  float progress() const { return progress_; }

  std::vector<WidgetAnimState>& states() { return states_; }
  std::vector<WidgetAnimTransition>& transitions() { return transitions_; }
  void SetInitialState(std::string s) { initialState_ = std::move(s); }
  void SetUseUnscaledTime(bool on) { useUnscaledTime_ = on; }

private:
  const WidgetAnimState* Find(const std::string& name) const;
  void Enter(const WidgetAnimState& s, bool snap);
  void Apply(float eased);
  bool TakeTransition();

  std::string initialState_;
  bool useUnscaledTime_ = true;
  std::vector<WidgetAnimState> states_;
  std::vector<WidgetAnimTransition> transitions_;

  std::vector<std::pair<std::string, bool>> bools_;
  std::vector<std::string> triggers_;
  std::string current_;
  float elapsed_ = 0.0f;
  float progress_ = 1.0f;
  bool started_ = false;
  bool finished_ = true;
  // Values when the state was entered.
  Vector3G fromScale_{1, 1, 1};
  float fromAlpha_ = 1.0f;
  Vector2 fromPosition_;
  Color fromColor_;
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::UiEase> {
  static constexpr std::array<std::pair<engine::UiEase, const char*>, 15> values{
      {{engine::UiEase::Linear, "Linear"},       {engine::UiEase::InQuad, "InQuad"},
       {engine::UiEase::OutQuad, "OutQuad"},     {engine::UiEase::InOutQuad, "InOutQuad"},
       {engine::UiEase::InCubic, "InCubic"},     {engine::UiEase::OutCubic, "OutCubic"},
       {engine::UiEase::InOutCubic, "InOutCubic"}, {engine::UiEase::InSine, "InSine"},
       {engine::UiEase::OutSine, "OutSine"},     {engine::UiEase::InOutSine, "InOutSine"},
       {engine::UiEase::InBack, "InBack"},       {engine::UiEase::OutBack, "OutBack"},
       {engine::UiEase::InOutBack, "InOutBack"}, {engine::UiEase::OutElastic, "OutElastic"},
       {engine::UiEase::OutBounce, "OutBounce"}}};
};
