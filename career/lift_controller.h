#pragma once
// LiftController: the fire truck's ladder. Its pivot swings up to open and
// back to close; its segments slide out one after another while the up
// button is held and back in while the down button is held (down wins when
// both are). `index` is the segment the buttons move next, always within
// the segments.
//
// One move runs at a time: holding a button starts the next segment's move
// only when the last one has finished, and pressing the other button turns
// the moving segment round from where it is.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "math/vector3g.h"

namespace engine {
class GameObject;
template <class T, class Erased>
class FieldSet;
}

struct LifterValues {
  engine::Ref<engine::GameObject> Liftpart;
  Vector3G miniPosition;
  Vector3G maxPosition;
  float SpeedupdownMove = 2.0f;

  static void Declare(engine::FieldSet<LifterValues, LifterValues>& f);
};

class LiftController : public engine::Component {
  ENGINE_COMPONENT(LiftController)
public:
  Vector3G startRotation;
  Vector3G endRotation{-50, 0, 0};
  engine::Ref<engine::GameObject> OpenCloseStartPosition;
  float OpenCloseLiftSpeed = 2.0f;
  std::vector<LifterValues> lifterSettings;
  bool onceupPressed = false;
  bool oncedownPressed = false;
  int index = 0;

  void OnEnable() override;

  void OpenFireTruckLift();
  void CloseFireTruckLift();
  void LiftUpMove(int i);
  void LiftDownMove(int i);
  void UpwardPointer() { LiftUpMove(index); }
  void downwardPointer() { LiftDownMove(index); }
  void UpwardedNextCounter();
  void DownwardedNextCounter();

  // The buttons' hold state (GamePlayscript's ladder buttons call these).
  void SetUpHeld(bool held);
  void SetDownHeld(bool held);
  bool moving() const { return moveDirection_ != 0; }
  // All segments out and no move running.
  bool fullyRaised() const;

private:
  engine::Routine RegisterSoon();
  engine::Routine Repeat();
  void Move(int i, int direction);
  bool upHeld_ = false, downHeld_ = false;
  bool repeating_ = false;
  int moveDirection_ = 0;  // +1 out, -1 in, 0 none
  int movingSegment_ = -1;
  engine::Tween move_;
  engine::Tween pivot_;
};
