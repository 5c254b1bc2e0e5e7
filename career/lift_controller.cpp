/*
 * Drives the ladder with one tween on the pivot and one on the segment being moved. A held button
 * keeps the Repeat routine alive, which asks Move for the segment at `index`; when that move ends,
 * its callback steps `index` on, and so the next segment follows. moveDirection_ ties the two
 * together: Move sets it, the callback clears it, and Repeat leaves alone a move that already goes
 * the right way. Some time after being enabled the ladder hands itself to GameManager.
 */
#include "career/lift_controller.h"

#include <algorithm>

#include "career/game_manager.h"
#include "engine/base/log.h"
#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"

void LifterValues::Declare(engine::FieldSet<LifterValues, LifterValues>& f) {
  f.Field("Liftpart", &LifterValues::Liftpart);
  f.Field("miniPosition", &LifterValues::miniPosition);
  f.Field("maxPosition", &LifterValues::maxPosition);
  f.Field("SpeedupdownMove", &LifterValues::SpeedupdownMove);
}

ENGINE_DEFINE_COMPONENT(LiftController)
void LiftController::Declare(engine::ComponentDecl<LiftController>& d) {
  using L = LiftController;
  d.Field("startRotation", &L::startRotation);
  d.Field("endRotation", &L::endRotation);
  d.Field("OpenCloseStartPosition", &L::OpenCloseStartPosition);
  d.Field("OpenCloseLiftSpeed", &L::OpenCloseLiftSpeed);
  d.Field("lifterSettings", &L::lifterSettings);
  d.Field("index", &L::index);
}

void LiftController::OnEnable() {
  repeating_ = false;  // a loop ended by hiding the ladder is gone with it
  StartRoutine(RegisterSoon());
}

engine::Routine LiftController::RegisterSoon() {
  co_await engine::WaitForRealSeconds(0.2f);
  if (GameManager* gm = GameManager::instance()) gm->liftcontroller = this;
}

void LiftController::OpenFireTruckLift() {
  if (engine::GameObject* pivot = OpenCloseStartPosition.get()) {
    // The swing under way is dropped first, or two tweens would turn the pivot at once.
    pivot_.Kill();
    pivot_ = engine::Tweens::LocalRotate(pivot->transform(), endRotation, OpenCloseLiftSpeed);
  }
}

void LiftController::CloseFireTruckLift() {
  if (engine::GameObject* pivot = OpenCloseStartPosition.get()) {
    pivot_.Kill();
    pivot_ = engine::Tweens::LocalRotate(pivot->transform(), startRotation, OpenCloseLiftSpeed);
  }
}

void LiftController::UpwardedNextCounter() {
  const int last = static_cast<int>(lifterSettings.size()) - 1;
  // With three segments index stops at 2. The inner max keeps the clamp's bounds in order when the
  // list is empty and last is -1.
  index = std::clamp(index + 1, 0, std::max(last, 0));
}

void LiftController::DownwardedNextCounter() { index = std::max(index - 1, 0); }

void LiftController::Move(int i, int direction) {
  if (i < 0 || i >= static_cast<int>(lifterSettings.size())) {
    engine::Log::Warning("LiftController '" + name() + "': no ladder segment " + std::to_string(i));
    return;
  }
  const LifterValues& seg = lifterSettings[static_cast<size_t>(i)];
  engine::GameObject* part = seg.Liftpart.get();
  if (part == nullptr) return;
  // A segment on its way the other way turns round where it is, taking the
  // part of the time that is left of its travel.
  move_.Kill();
  const Vector3G target = direction > 0 ? seg.maxPosition : seg.miniPosition;
  const float travel = (seg.maxPosition - seg.miniPosition).magnitude();
  const float left = (target - part->transform().localPosition()).magnitude();
  // Example: 4 units of travel, SpeedupdownMove 2 and 1 unit left give 0.5 s. A part already at
  // its target gets 0 s.
  const float seconds = travel > 1e-4f ? seg.SpeedupdownMove * std::clamp(left / travel, 0.0f, 1.0f) : 0.0f;
  moveDirection_ = direction;
  movingSegment_ = i;
  // A move turned round is no longer on its way: only one flag is up.
  onceupPressed = direction > 0;
  oncedownPressed = direction < 0;
  engine::Ref<LiftController> self(this);
  move_ = engine::Tweens::LocalMove(part->transform(), target, seconds).OnComplete([self, direction] {
    LiftController* l = self.get();
    if (l == nullptr) return;
    // A move steps index only at its end, so a segment turned round midway is still the one the
    // buttons mean. Once segment 0 is out index is 1: holding down first runs a zero-length move
    // on segment 1, if that is still in, and then draws in segment 0.
    l->moveDirection_ = 0;
    l->movingSegment_ = -1;
    if (direction > 0) {
      l->onceupPressed = false;
      l->UpwardedNextCounter();
    } else {
      l->oncedownPressed = false;
      l->DownwardedNextCounter();
    }
  });
}

void LiftController::LiftUpMove(int i) { Move(i, +1); }
void LiftController::LiftDownMove(int i) { Move(i, -1); }

// Measures the parts themselves, as index rests on the last segment whether that is in or out. An
// empty list or a missing part counts as not raised.
bool LiftController::fullyRaised() const {
  if (lifterSettings.empty() || moveDirection_ != 0) return false;
  for (const LifterValues& seg : lifterSettings) {
    const engine::GameObject* part = seg.Liftpart.get();
    if (part == nullptr || (part->transform().localPosition() - seg.maxPosition).magnitude() > 0.01f) return false;
  }
  return true;
}

void LiftController::SetUpHeld(bool held) {
  upHeld_ = held;
  if (!repeating_) StartRoutine(Repeat());
}

void LiftController::SetDownHeld(bool held) {
  downHeld_ = held;
  if (!repeating_) StartRoutine(Repeat());
}

engine::Routine LiftController::Repeat() {
  // One loop for both buttons, however often they are pressed.
  repeating_ = true;
  for (;;) {
    co_await engine::WaitForRealSeconds(0.1f);
    if (downHeld_) {
      // Calling Move again in the same direction would kill and restart the tween at each tick.
      // Letting go does not stop a move; it runs to its end.
      if (moveDirection_ != -1) LiftDownMove(index);
    } else if (upHeld_) {
      if (moveDirection_ != +1) LiftUpMove(index);
    } else {
      break;
    }
  }
  repeating_ = false;
}
