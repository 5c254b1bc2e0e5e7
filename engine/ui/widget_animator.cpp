/*
 * Moves a widget between named states by blending from the values it had on entry to the state's
 * targets. OnUpdate first lets TakeTransition pick a new state from the bools and triggers, then
 * advances elapsed_, eases the progress and hands it to Apply. Enter is the single way into a
 * state: it records the starting values and resets the clock, so Apply depends on it having run.
 * States are tracked by name and looked up again in states_ when needed. The codecs above the
 * component read and write the states and transitions as JSON.
 */
#include "engine/ui/widget_animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_decl.h"
#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "math/easingg.h"
#include "engine/ui/ui_operations.h"

namespace engine {

// Input outside 0..1 is clamped, but the result need not be: the Back and Elastic curves
// overshoot, and Apply carries that through. InQuad at 0.5 gives 0.25.
float ApplyUiEase(UiEase ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case UiEase::Linear: return t;
    case UiEase::InQuad: return EasingG::EaseInQuad(t, 0, 1, 1);
    case UiEase::OutQuad: return EasingG::EaseOutQuad(t, 0, 1, 1);
    case UiEase::InOutQuad: return EasingG::EaseInOutQuad(t, 0, 1, 1);
    case UiEase::InCubic: return EasingG::EaseInCubic(t, 0, 1, 1);
    case UiEase::OutCubic: return EasingG::EaseOutCubic(t, 0, 1, 1);
    case UiEase::InOutCubic: return EasingG::EaseInOutCubic(t, 0, 1, 1);
    case UiEase::InSine: return EasingG::EaseInSine(t, 0, 1, 1);
    case UiEase::OutSine: return EasingG::EaseOutSine(t, 0, 1, 1);
    case UiEase::InOutSine: return EasingG::EaseInOutSine(t, 0, 1, 1);
    case UiEase::InBack: return EasingG::EaseInBack(t, 0, 1, 1);
    case UiEase::OutBack: return EasingG::EaseOutBack(t, 0, 1, 1);
    case UiEase::InOutBack: return EasingG::EaseInOutBack(t, 0, 1, 1);
    case UiEase::OutElastic: return EasingG::EaseOutElastic(t, 0, 1, 1);
    case UiEase::OutBounce: return EasingG::EaseOutBounce(t, 0, 1, 1);
  }
  return t;
}

// States and transitions have optional keys, so they read themselves.
template <>
struct FieldCodec<WidgetAnimState> {
  // Anything but an object leaves out untouched. Otherwise it is reset first, so absent keys take
  // their defaults rather than keeping values from an earlier load.
  static void Load(WidgetAnimState& out, const Json& j, LoadContext& ctx) {
    if (!j.is_object()) {
      ctx.Error(std::string("expected a state object, found ") + detail::JsonKind(j));
      return;
    }
    out = WidgetAnimState();
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& k = it.key();
      // Keys starting with an underscore are skipped instead of being reported as unknown.
      if (!k.empty() && k[0] == '_') continue;
      FieldScope scope(ctx, k);
      const Json& v = it.value();
      // For scale, alpha, anchoredPosition and color the presence of the key matters as well as
      // its value: "alpha": 1 animates opacity to 1, while no alpha key leaves opacity alone.
      if (k == "name") LoadField(out.name, v, ctx);
      else if (k == "duration") LoadField(out.duration, v, ctx);
      else if (k == "ease") LoadField(out.ease, v, ctx);
      else if (k == "loop") LoadField(out.loop, v, ctx);
      else if (k == "next") LoadField(out.next, v, ctx);
      else if (k == "deactivateAtEnd") LoadField(out.deactivateAtEnd, v, ctx);
      else if (k == "scale") { out.hasScale = true; LoadField(out.scale, v, ctx); }
      else if (k == "alpha") { out.hasAlpha = true; LoadField(out.alpha, v, ctx); }
      else if (k == "anchoredPosition") { out.hasPosition = true; LoadField(out.anchoredPosition, v, ctx); }
      else if (k == "color") { out.hasColor = true; LoadField(out.color, v, ctx); }
      else ctx.Error("unknown field '" + k + "'");
    }
    if (out.name.empty()) ctx.Error("a state needs a \"name\"");
  }
  // Optional keys are written only when they carry something, and targets only when their has flag
  // is set. Writing an unset target would turn it into a real one on the next load.
  static void Save(const WidgetAnimState& in, Json& out, SaveContext& ctx) {
    out = Json::object();
    out["name"] = in.name;
    out["duration"] = in.duration;
    SaveField(in.ease, out["ease"], ctx);
    if (in.loop) out["loop"] = true;
    if (!in.next.empty()) out["next"] = in.next;
    if (in.deactivateAtEnd) out["deactivateAtEnd"] = true;
    if (in.hasScale) SaveField(in.scale, out["scale"], ctx);
    if (in.hasAlpha) out["alpha"] = in.alpha;
    if (in.hasPosition) SaveField(in.anchoredPosition, out["anchoredPosition"], ctx);
    if (in.hasColor) SaveField(in.color, out["color"], ctx);
  }
};

template <>
struct FieldCodec<WidgetAnimTransition> {
  static void Load(WidgetAnimTransition& out, const Json& j, LoadContext& ctx) {
    if (!j.is_object()) {
      ctx.Error(std::string("expected a transition object, found ") + detail::JsonKind(j));
      return;
    }
    out = WidgetAnimTransition();
    // Both condition keys fill the same parameter field, so they are counted: neither gives 0,
    // both give 2, and each case is an error.
    int conditions = 0;
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& k = it.key();
      if (!k.empty() && k[0] == '_') continue;
      FieldScope scope(ctx, k);
      const Json& v = it.value();
      if (k == "from") LoadField(out.from, v, ctx);
      else if (k == "to") LoadField(out.to, v, ctx);
      else if (k == "value") LoadField(out.value, v, ctx);
      else if (k == "bool") { ++conditions; LoadField(out.parameter, v, ctx); }
      else if (k == "trigger") { ++conditions; out.trigger = true; LoadField(out.parameter, v, ctx); }
      else ctx.Error("unknown field '" + k + "'");
    }
    if (out.to.empty()) ctx.Error("a transition needs \"to\"");
    if (conditions != 1) ctx.Error("a transition needs exactly one of \"bool\" or \"trigger\"");
  }
  // The value is written for bool conditions only, as TakeTransition ignores it for triggers.
  static void Save(const WidgetAnimTransition& in, Json& out, SaveContext&) {
    out = Json::object();
    if (!in.from.empty()) out["from"] = in.from;
    out["to"] = in.to;
    if (in.trigger) {
      out["trigger"] = in.parameter;
    } else {
      out["bool"] = in.parameter;
      out["value"] = in.value;
    }
  }
};

ENGINE_DEFINE_COMPONENT(WidgetAnimator)

void WidgetAnimator::Declare(ComponentDecl<WidgetAnimator>& d) {
  d.Field("initialState", &WidgetAnimator::initialState_);
  d.Field("useUnscaledTime", &WidgetAnimator::useUnscaledTime_);
  d.Field("states", &WidgetAnimator::states_);
  d.Field("transitions", &WidgetAnimator::transitions_);
  DeclareOperation(d, "SetTrigger", &WidgetAnimator::SetTrigger);
}

// With duplicate names the first state wins. The pointer refers into states_, so it must not be
// kept across changes to that list.
const WidgetAnimState* WidgetAnimator::Find(const std::string& name) const {
  for (const WidgetAnimState& s : states_) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

// Only the first enable enters the initial state, snapping to its values without animation. Hiding
// and showing the object later keeps the current state and its progress.
void WidgetAnimator::OnEnable() {
  if (started_) return;
  started_ = true;
  if (const WidgetAnimState* s = Find(initialState_)) Enter(*s, true);
}

void WidgetAnimator::SetBool(const std::string& name, bool value) {
  for (auto& [n, v] : bools_) {
    if (n == name) {
      v = value;
      return;
    }
  }
  bools_.emplace_back(name, value);
}

// A bool that was not set reads as false, so a transition wanting "IsOpen" to be false already
// holds before any SetBool call.
bool WidgetAnimator::GetBool(const std::string& name) const {
  for (const auto& [n, v] : bools_) {
    if (n == name) return v;
  }
  return false;
}

// A trigger stays pending across frames until a transition uses it or ResetTrigger drops it.
// Setting it twice before then counts once.
void WidgetAnimator::SetTrigger(const std::string& name) {
  if (std::find(triggers_.begin(), triggers_.end(), name) == triggers_.end()) triggers_.push_back(name);
}

void WidgetAnimator::ResetTrigger(const std::string& name) {
  triggers_.erase(std::remove(triggers_.begin(), triggers_.end(), name), triggers_.end());
}

// An unknown name does nothing. Naming the current state starts it over from the widget's present
// values.
void WidgetAnimator::Play(const std::string& state) {
  if (const WidgetAnimState* s = Find(state)) Enter(*s, false);
}

// Start values come from the live widget, not from the previous state's targets, so a state
// interrupted halfway continues without a jump.
void WidgetAnimator::Enter(const WidgetAnimState& s, bool snap) {
  current_ = s.name;
  elapsed_ = 0.0f;
  finished_ = false;
  fromScale_ = transform().localScale();
  if (const auto* rt = GetComponent<RectTransform>()) fromPosition_ = rt->anchoredPosition();
  // The same preference as in Apply, group before graphic; if the two differed, the fade would
  // start from the wrong object's opacity.
  if (const auto* group = GetComponent<CanvasGroup>()) {
    fromAlpha_ = group->alpha();
  } else if (const auto* g = GetComponent<Graphic>()) {
    fromAlpha_ = g->alpha();
  }
  if (const auto* g = GetComponent<Graphic>()) fromColor_ = g->color();
  // Written as a negated comparison so that a NaN duration also lands at once, along with zero and
  // negative ones.
  if (snap || !(s.duration > 0.0f)) {
    progress_ = 1.0f;
    Apply(1.0f);
    finished_ = !s.loop;
  } else {
    progress_ = 0.0f;
  }
}

// Takes the eased fraction, which may pass 1: scale 0.8 to 1 at k 1.1 gives 1.02. Properties
// without a target are not touched, so other code can drive them.
void WidgetAnimator::Apply(float k) {
  const WidgetAnimState* s = Find(current_);
  if (s == nullptr) return;
  if (s->hasScale) transform().SetLocalScale(fromScale_ + (s->scale - fromScale_) * k);
  if (s->hasPosition) {
    if (auto* rt = GetComponent<RectTransform>()) rt->SetAnchoredPosition(fromPosition_ + (s->anchoredPosition - fromPosition_) * k);
  }
  Graphic* g = GetComponent<Graphic>();
  if (s->hasColor && g != nullptr) g->SetColor(Color::LerpUnclamped(fromColor_, s->color, k));
  if (s->hasAlpha) {
    const float a = fromAlpha_ + (s->alpha - fromAlpha_) * k;
    if (auto* group = GetComponent<CanvasGroup>()) {
      group->SetAlpha(a);
    } else if (g != nullptr) {
      // An overshooting ease can leave the opacity range, for instance 0 to 1 at k 1.1 gives 1.1,
      // so the graphic gets a clamped value.
      g->SetAlpha(std::clamp(a, 0.0f, 1.0f));
    }
  }
}

// List order is priority: the first transition that fits is taken, and at most one per call.
bool WidgetAnimator::TakeTransition() {
  for (const WidgetAnimTransition& t : transitions_) {
    if (!t.from.empty() && t.from != "Any" && t.from != current_) continue;
    // A bool condition usually stays true after its state is reached; without this skip it would
    // re-enter that state each frame and the animation would not progress. A trigger is used up,
    // so it may restart the current state.
    if (t.to == current_ && !t.trigger) continue;
    bool holds = false;
    if (t.trigger) {
      holds = std::find(triggers_.begin(), triggers_.end(), t.parameter) != triggers_.end();
    } else {
      holds = GetBool(t.parameter) == t.value;
    }
    if (!holds) continue;
    const WidgetAnimState* s = Find(t.to);
    // Checked before the trigger is used up, so a transition to an unknown state leaves it pending
    // for a later one in the list.
    if (s == nullptr) continue;
    if (t.trigger) ResetTrigger(t.parameter);
    Enter(*s, false);
    return true;
  }
  return false;
}

void WidgetAnimator::OnUpdate() {
  // Runs even when the current state has finished, since that is how a settled widget leaves it. A
  // state entered here also advances by this frame's time below.
  TakeTransition();
  const WidgetAnimState* s = Find(current_);
  if (s == nullptr || finished_) return;
  const float dt = useUnscaledTime_ ? Time::unscaledDeltaTime() : Time::deltaTime();
  elapsed_ += dt;
  // The tiny floor keeps the divisions below defined for a looping state whose duration is zero.
  const float d = s->duration > 0.0f ? s->duration : 1e-6f;
  if (s->loop) {
    // There and back: forward on even laps, backward on odd ones.
    const float laps = elapsed_ / d;
    const float phase = std::fmod(laps, 2.0f);
    // With a duration of 0.5 and 0.6 elapsed, laps and phase are 1.2, so progress is 0.8 on the
    // way back. This branch returns before the finishing steps, so a loop uses neither next nor
    // deactivateAtEnd.
    progress_ = phase <= 1.0f ? phase : 2.0f - phase;
    Apply(ApplyUiEase(s->ease, progress_));
    return;
  }
  // Capped at 1 so a long frame still ends on the target: at duration 0.25, 0.1 elapsed gives 0.4
  // and 0.3 elapsed gives 1.
  progress_ = std::min(1.0f, elapsed_ / d);
  Apply(ApplyUiEase(s->ease, progress_));
  if (progress_ < 1.0f) return;
  // Set before what follows, because Enter clears it again for the next state.
  finished_ = true;
  // Hiding takes precedence: a state with both deactivateAtEnd and next does not go on to next.
  if (s->deactivateAtEnd) {
    gameObject()->SetActive(false);
    return;
  }
  if (!s->next.empty()) {
    // The next state starts from zero elapsed time; time left over from this frame is dropped. An
    // unknown name leaves the widget settled here.
    if (const WidgetAnimState* n = Find(s->next)) Enter(*n, false);
  }
}

}  // namespace engine
