// The task buttons of GamePlayscript: the fire truck's ladder (held up and
// down buttons) and the water button.

#include "career/game_manager.h"
#include "career/game_playscript.h"
#include "career/lift_controller.h"
#include "career/player_controller.h"
#include "engine/core/game_object.h"

namespace {
// Null when there is no manager or no lift registered; the button handlers then skip the lift.
LiftController* Lift() {
  GameManager* gm = GameManager::instance();
  return gm != nullptr ? gm->liftcontroller.get() : nullptr;
}
}  // namespace

// The flag is kept even without a lift, and up and down are tracked separately, so both can be
// held at once.
void GamePlayscript::LiftUpBtnPressed(bool isPressed) {
  isUpPressed = isPressed;
  if (LiftController* lift = Lift()) lift->SetUpHeld(isPressed);
}

void GamePlayscript::LiftDownBtnPressed(bool isPressed) {
  isDownPressed = isPressed;
  if (LiftController* lift = Lift()) lift->SetDownHeld(isPressed);
}

// The water starts on the registered player, the one RegisterPlayer stored last.
void GamePlayscript::FireBtnPointerDown() {
  if (engine::GameObject* bar = ParkingObject.get()) bar->SetActive(true);
  GameManager* gm = GameManager::instance();
  if (PlayerController* p = gm != nullptr ? gm->playerController.get() : nullptr) p->StartFireParticles();
}

// Stops the water only; ParkingObject stays shown.
void GamePlayscript::FireBtnPointerUp() {
  GameManager* gm = GameManager::instance();
  if (PlayerController* p = gm != nullptr ? gm->playerController.get() : nullptr) p->StopFireParticles();
}
