// The role part of GamePlayscript: which player and which controls are
// shown for the truck, on foot and the helicopter, plain (a direct switch or
// the level start) and placed (a switch trigger that also places the new
// player and decides whether the others stay visible).

#include "career/game_manager.h"
#include "career/game_playscript.h"
#include "career/player_controller.h"
#include "career/career_sounds.h"
#include "engine/character/orbit_camera.h"
#include "engine/character/third_person_controller.h"
#include "engine/core/game_object.h"
#include "engine/helicopter/heli_follow_camera.h"
#include "engine/helicopter/helicopter_controller.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/minimap/minimap_camera.h"
#include "engine/minimap/minimap_view.h"
#include "engine/vehicle/vehicle_follow_camera.h"
#include "common/constant.h"

namespace {
// Ignores null, so a role with no player or camera can be switched without a check at each call.
void SetActive(engine::GameObject* o, bool active) {
  if (o != nullptr) o->SetActive(active);
}
// "Keep the others visible" keeps them as they are: a player of a role the
// level never used (the helicopter of a rescue level) stays hidden rather
// than appearing wherever the scene keeps it.
void KeepOrHide(engine::GameObject* o, bool keep) {
  if (o != nullptr && !keep) o->SetActive(false);
}
// Gives null for an index outside the list, so a wrong player number means "no player" instead of
// a bad read. With three entries, 0 to 2 are answered. The negative test has to come before the
// cast to size_t, which would turn -1 into a huge index.
engine::GameObject* Entry(const GamePlayscript::ObjectList& list, int index) {
  if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
  return list[static_cast<size_t>(index)].get();
}
}  // namespace

// Copies the shared player numbers into this object's fields. CurrentPlayerOf does not use these
// copies; it reads the constants themselves.
void GamePlayscript::RefreshIndexes() {
  carPlayerNo = constant::CarcurrentPlayer;
  thirdpersonNo = constant::ThirdPersoncurrentPlayer;
  heliPlayerNo = constant::HeliCurrentPlayer;
}

// Looks the number up afresh on each call, so a number changed by activeControlls counts at once.
// The result may be null: callers must expect an empty slot or a number past the list's end.
engine::GameObject* GamePlayscript::CurrentPlayerOf(controlType type) const {
  switch (type) {
    case controlType::CarControls: return Entry(carsPlayers, constant::CarcurrentPlayer);
    case controlType::Thirdperson: return Entry(thirdpersonPlayers, constant::ThirdPersoncurrentPlayer);
    case controlType::helicontrols: return Entry(heliPlayers, constant::HeliCurrentPlayer);
  }
  return nullptr;
}

void GamePlayscript::disableEnableCarControls(bool state) { SetObjects(carControls, state); }
void GamePlayscript::disableEnableThirdPersonControls(bool state) {
  SetObjects(ThirdPersonControls, state);
  // Runs after the whole set has been switched on, so an object that is in both lists ends up
  // hidden. Switching the controls off leaves basketHidden alone.
  if (state && FireFighterControls && FireFighterControls->activeSelf()) SetObjects(basketHidden, false);
}
void GamePlayscript::disableEnableHeliControls(bool state) { SetObjects(heliControls, state); }
void GamePlayscript::FireButtonStateActive(bool state) { SetObjects(Firebuttons, state); }

// ---- registration ----

void GamePlayscript::RegisterPlayer(controlType type) {
  GameManager* gm = GameManager::instance();
  engine::GameObject* player = CurrentPlayerOf(type);
  // Without a manager or a player for the role nothing is registered: the previous
  // playerController, minimap camera and role camera all stay in force.
  if (gm == nullptr || player == nullptr) return;
  PlayerController* pc = player->GetComponent<PlayerController>();
  // A truck or helicopter without a PlayerController clears the registered one. A character on
  // foot without one leaves the earlier registration standing, so the manager may still point at
  // the vehicle just left.
  if (type != controlType::Thirdperson || pc != nullptr) gm->playerController = pc;
  if (auto* minimapCamera = player->GetComponentInChildren<engine::MinimapCamera>(true)) {
    if (engine::MinimapView* view = gm->minimaprender.get()) view->Show(minimapCamera);
  }
  ShowRoleCamera(type, player);
}

// Needs a live GameManager, which it uses unchecked; RegisterPlayer has tested for it before
// calling.
void GamePlayscript::ShowRoleCamera(controlType type, engine::GameObject* player) {
  // Only the registered player reads the controls: a truck left standing
  // when its driver walks off must not drive away on the walking keys.
  auto gate = [player](const ObjectList& list) {
    for (const auto& ref : list) {
      engine::GameObject* o = ref.get();
      if (o == nullptr) continue;
      const bool mine = o == player;
      // The flag is written for each entry, on as well as off, so a truck that lost its input gets
      // it back when it is registered again. Other trucks of the same list lose theirs too, not
      // just the other roles' players.
      if (auto* v = o->GetComponent<engine::VehicleController>()) v->inputFromActions = mine;
      if (auto* c = o->GetComponent<engine::ThirdPersonController>()) c->inputEnabled = mine;
      if (auto* h = o->GetComponent<engine::HelicopterController>()) h->inputFromActions = mine;
    }
  };
  gate(carsPlayers);
  gate(thirdpersonPlayers);
  gate(heliPlayers);

  // Each role has its own camera in the registry; the active role's follows
  // the new player and the others rest, so only one draws and listens.
  GameManager* gm = GameManager::instance();
  engine::GameObject* truckCam = gm->truckFollowCamera ? gm->truckFollowCamera->gameObject() : nullptr;
  engine::GameObject* tpsCam = gm->tpsCamera ? gm->tpsCamera->gameObject() : nullptr;
  engine::GameObject* heliCam = gm->heliCamera ? gm->heliCamera->gameObject() : nullptr;
  // All three are set on each call, so the result does not depend on which role was active before.
  // A camera missing from the registry is null here and is skipped.
  SetActive(truckCam, type == controlType::CarControls);
  SetActive(tpsCam, type == controlType::Thirdperson);
  SetActive(heliCam, type == controlType::helicontrols);
  switch (type) {
    case controlType::CarControls:
      if (gm->truckFollowCamera) gm->truckFollowCamera->target = player;
      break;
    case controlType::Thirdperson:
      if (gm->tpsCamera) gm->tpsCamera->target = player;
      break;
    case controlType::helicontrols:
      if (gm->heliCamera) gm->heliCamera->target = player;
      break;
  }
}

// ---- plain role settings ----

void GamePlayscript::CarControlsSetting() {
  // Only the current player of each other role is hidden; further entries in the lists keep their
  // state. The truck is activated before RegisterPlayer hands it the input and the camera, and its
  // buttons come on last.
  RefreshIndexes();
  SetActive(CurrentPlayerOf(controlType::Thirdperson), false);
  disableEnableThirdPersonControls(false);
  SetActive(CurrentPlayerOf(controlType::helicontrols), false);
  disableEnableHeliControls(false);
  CareerSounds::Siren(true);
  SetActive(CurrentPlayerOf(controlType::CarControls), true);
  RegisterPlayer(controlType::CarControls);
  disableEnableCarControls(true);
}

// Mirror of the truck's version: truck and helicopter go off with their controls, then the
// character is shown, registered and given its buttons.
void GamePlayscript::ThirdPersonControlsSetting() {
  CareerSounds::Siren(false);
  RefreshIndexes();
  SetActive(CurrentPlayerOf(controlType::CarControls), false);
  disableEnableCarControls(false);
  SetActive(CurrentPlayerOf(controlType::helicontrols), false);
  disableEnableHeliControls(false);
  SetActive(CurrentPlayerOf(controlType::Thirdperson), true);
  RegisterPlayer(controlType::Thirdperson);
  disableEnableThirdPersonControls(true);
}

void GamePlayscript::HeliControlsSetting() {
  CareerSounds::Siren(false);
  RefreshIndexes();
  SetActive(CurrentPlayerOf(controlType::Thirdperson), false);
  SetActive(CurrentPlayerOf(controlType::CarControls), false);
  disableEnableCarControls(false);
  disableEnableThirdPersonControls(false);
  SetActive(CurrentPlayerOf(controlType::helicontrols), true);
  RegisterPlayer(controlType::helicontrols);
  disableEnableHeliControls(true);
}

// ---- placed role settings ----

void GamePlayscript::CarControlsSetting(bool keepOthersVisible, bool isEnableControls) {
  // Here isEnableControls speaks for the other roles' buttons: true switches them on beside the
  // truck's, false takes them away. The truck's own are switched on in either case. With
  // keepOthersVisible true the other players are left untouched, whether shown or hidden.
  RefreshIndexes();
  KeepOrHide(CurrentPlayerOf(controlType::Thirdperson), keepOthersVisible);
  disableEnableThirdPersonControls(isEnableControls);
  KeepOrHide(CurrentPlayerOf(controlType::helicontrols), keepOthersVisible);
  disableEnableHeliControls(isEnableControls);
  CareerSounds::Siren(true);
  SetActive(CurrentPlayerOf(controlType::CarControls), true);
  RegisterPlayer(controlType::CarControls);
  disableEnableCarControls(true);
}

// Works like the placed truck version: isEnableControls decides the truck's and helicopter's
// buttons, while the on-foot ones come on regardless.
void GamePlayscript::ThirdPersonControlsSetting(bool keepOthersVisible, bool isEnableControls) {
  RefreshIndexes();
  KeepOrHide(CurrentPlayerOf(controlType::CarControls), keepOthersVisible);
  disableEnableCarControls(isEnableControls);
  KeepOrHide(CurrentPlayerOf(controlType::helicontrols), keepOthersVisible);
  disableEnableHeliControls(isEnableControls);
  SetActive(CurrentPlayerOf(controlType::Thirdperson), true);
  RegisterPlayer(controlType::Thirdperson);
  disableEnableThirdPersonControls(true);
  CareerSounds::Siren(false);
}

// The flag means something else here: isEnableControls decides the helicopter's own buttons, and
// the other two roles' are switched off regardless. With false the helicopter is shown, registered
// and followed by its camera, but its buttons stay off.
void GamePlayscript::HeliControlsSetting(bool keepOthersVisible, bool isEnableControls) {
  RefreshIndexes();
  KeepOrHide(CurrentPlayerOf(controlType::Thirdperson), keepOthersVisible);
  KeepOrHide(CurrentPlayerOf(controlType::CarControls), keepOthersVisible);
  disableEnableThirdPersonControls(false);
  disableEnableCarControls(false);
  SetActive(CurrentPlayerOf(controlType::helicontrols), true);
  RegisterPlayer(controlType::helicontrols);
  disableEnableHeliControls(isEnableControls);
  CareerSounds::Siren(false);
}

// ---- switching ----

void GamePlayscript::activeControlls(controlType type) {
  // The role is recorded before the settings run, so code they call already finds the new type in
  // the manager.
  if (GameManager* gm = GameManager::instance()) gm->controltype = type;
  switch (type) {
    case controlType::CarControls: CarControlsSetting(); break;
    case controlType::Thirdperson: ThirdPersonControlsSetting(); break;
    case controlType::helicontrols: HeliControlsSetting(); break;
  }
}

void GamePlayscript::activeControlls(controlType type, int index, engine::GameObject* position, bool keepOthersVisible,
                                     bool isEnableControls) {
  if (GameManager* gm = GameManager::instance()) gm->controltype = type;
  // An index of -1 keeps the role's current player. Anything else is stored as given: 2 with
  // CarControls makes carsPlayers[2] the truck from here on. The range is checked only at lookup,
  // in Entry.
  if (index != -1) {
    switch (type) {
      case controlType::CarControls: constant::CarcurrentPlayer = index; break;
      case controlType::Thirdperson: constant::ThirdPersoncurrentPlayer = index; break;
      case controlType::helicontrols: constant::HeliCurrentPlayer = index; break;
    }
  }
  // Has to follow the index change, because setNextPlayer finds its player through
  // CurrentPlayerOf; done earlier, it would move the previous player to the new spot.
  if (position != nullptr) setNextPlayer(position, type);
  switch (type) {
    case controlType::CarControls: CarControlsSetting(keepOthersVisible, isEnableControls); break;
    case controlType::Thirdperson: ThirdPersonControlsSetting(keepOthersVisible, isEnableControls); break;
    case controlType::helicontrols: HeliControlsSetting(keepOthersVisible, isEnableControls); break;
  }
}

// Moves the role's current player to the marker's position and rotation and shows it. A player
// with a PlayerController is moved through PlaceAt, others by their transform directly. Without a
// player or marker nothing moves.
void GamePlayscript::setNextPlayer(engine::GameObject* position, controlType type) {
  engine::GameObject* player = CurrentPlayerOf(type);
  if (player == nullptr || position == nullptr) return;
  const Vector3G p = position->transform().position();
  const QuaternionG q = position->transform().rotation();
  if (PlayerController* pc = player->GetComponent<PlayerController>()) {
    pc->PlaceAt(p, q);
  } else {
    player->transform().SetPositionAndRotation(p, q);
  }
  player->SetActive(true);
}

// ---- fire-fighter stance ----

void GamePlayscript::LockTpsCameraanddisableControls(bool islocked) {
  if (!islocked) {
    settpsCameraLockedunlockedState(false);
    return;
  }
  // The character is taken from the on-foot list, but the stance goes to whatever ActivePlayer
  // returns, so the on-foot player should be the active one when this is called.
  auto enterStance = [this] {
    if (engine::GameObject* onFoot = CurrentPlayerOf(controlType::Thirdperson)) {
      if (auto* tps = onFoot->GetComponent<engine::ThirdPersonController>()) tps->rotateWithCamera = true;
    }
    if (PlayerController* p = ActivePlayer()) p->SetFireFighter();
  };
  enterStance();
  GameManager* gm = GameManager::instance();
  if (gm != nullptr && gm->tpsCamera) gm->tpsCamera->rightOffset = 0.85f;
  stanceRoutine_ = StartRoutine(LockStanceAgain());
  // The first two entries of ThirdPersonControls are left as they are and the rest are hidden, so
  // the order of that list matters: a list of five loses entries 2, 3 and 4.
  for (size_t i = 2; i < ThirdPersonControls.size(); ++i) SetActive(ThirdPersonControls[i].get(), false);
}

engine::Routine GamePlayscript::LockStanceAgain() {
  // The character system settles its own state on its first frames; the
  // stance is applied once more after they have run.
  co_await engine::WaitForSeconds(0.1f);
  // Both players are looked up again after the wait rather than carried over it, so a switch in
  // that tenth of a second is taken into account.
  if (engine::GameObject* onFoot = CurrentPlayerOf(controlType::Thirdperson)) {
    if (auto* tps = onFoot->GetComponent<engine::ThirdPersonController>()) tps->rotateWithCamera = true;
  }
  if (PlayerController* p = ActivePlayer()) p->SetFireFighter();
}

// Sets turning with the camera and the sideways camera offset together; false brings the offset
// back to the centre. It does not touch the stance or the buttons.
void GamePlayscript::settpsCameraLockedunlockedState(bool state) {
  if (PlayerController* p = ActivePlayer()) {
    if (auto* tps = p->GetComponent<engine::ThirdPersonController>()) tps->rotateWithCamera = state;
  }
  GameManager* gm = GameManager::instance();
  if (gm != nullptr && gm->tpsCamera) gm->tpsCamera->rightOffset = state ? 0.85f : 0.0f;
}
