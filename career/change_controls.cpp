/*
 * Hands control from one role to another when an object tagged Player enters the trigger.
 * OnTriggerEnter filters the contact and then either calls Switch() directly or starts
 * DelayedSwitch(), which hides the toucher and ends in the same Switch(). Switch() turns the
 * component's settings into calls on GamePlayscript and the current PlayerController, both reached
 * through singletons that may be absent. Enabling can point the target arrow here, and disabling
 * can bring back the minimap and show an objective text.
 */
#include "career/change_controls.h"

#include "career/arrow_controller.h"
#include "career/auto_typing.h"
#include "career/game_manager.h"
#include "career/game_playscript.h"
#include "career/level_controller.h"
#include "career/player_controller.h"
#include "engine/core/component_decl.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/ui/ui_event_codec.h"

ENGINE_DEFINE_COMPONENT(ChangeControls)
void ChangeControls::Declare(engine::ComponentDecl<ChangeControls>& d) {
  using C = ChangeControls;
  d.Field("changeControls", &C::changeControls);
  d.Field("isDisableCurrentPlayer", &C::isDisableCurrentPlayer);
  d.Field("isDisableAllPlayers", &C::isDisableAllPlayers);
  d.Field("isEnableControls", &C::isEnableControls);
  d.Field("isusedChangeControlsPosition", &C::isusedChangeControlsPosition);
  d.Field("isLockedTpsplayerControls", &C::isLockedTpsplayerControls);
  d.Field("isGetFromPlayer", &C::isGetFromPlayer);
  d.Field("isFireButtonControls", &C::isFireButtonControls);
  d.Field("isKinaticfalse", &C::isKinaticfalse);
  d.Field("isKinatictrue", &C::isKinatictrue);
  d.Field("isEnableMiniMapOnDisable", &C::isEnableMiniMapOnDisable);
  d.Field("isChangeParticle", &C::isChangeParticle);
  d.Field("isEnableCutSceneCamera", &C::isEnableCutSceneCamera);
  d.Field("isEnableHeliFirebtn", &C::isEnableHeliFirebtn);
  d.Field("isshowMessageOnDisable", &C::isshowMessageOnDisable);
  d.Field("messageIndex", &C::messageIndex);
  d.Field("isSetCameraVale", &C::isSetCameraVale);
  d.Field("distanceCamera", &C::distanceCamera);
  d.Field("PositionForChangeController", &C::PositionForChangeController);
  d.Field("isUsedcontrolsIndex", &C::isUsedcontrolsIndex);
  d.Field("index", &C::index);
  d.Field("onTrigerEnter", &C::onTrigerEnter);
  d.Field("isShowTargetArrowThis", &C::isShowTargetArrowThis);
  d.Field("switchOnce", &C::switchOnce);
}

void ChangeControls::OnEnable() { StartRoutine(PointArrowSoon()); }

// The flag and the GameManager are read after the half second, so changes made during the wait
// still count.
engine::Routine ChangeControls::PointArrowSoon() {
  co_await engine::WaitForSeconds(0.5f);
  if (!isShowTargetArrowThis) co_return;
  GameManager* gm = GameManager::instance();
  if (gm != nullptr && gm->arrowControl) gm->arrowControl->setTarget(gameObject());
}

void ChangeControls::OnTriggerEnter(engine::Collider* other) {
  if (other == nullptr) return;
  engine::GameObject* touching = other->gameObject();
  if (!touching->CompareTag("Player")) return;
  // Tested after the tag, so contacts by other objects never use up the single switch. The mark is
  // set before the delayed routine runs, so with switchOnce a second contact during its wait is
  // ignored too.
  if (switchOnce && switched_) return;
  switched_ = true;
  if (isDisableCurrentPlayer) {
    // The three-second wait applies only with the particle effect; otherwise the delay is 0. The
    // direct Switch() below needs both flags off.
    StartRoutine(DelayedSwitch(touching, isChangeParticle ? 3.0f : 0.0f));
  } else if (!isChangeParticle) {
    Switch();
  }
  // Invoked without waiting for the delayed routine, so with a three-second delay listeners run
  // before control has changed.
  onTrigerEnter.Invoke();
}

engine::Routine ChangeControls::DelayedSwitch(engine::Ref<engine::GameObject> touching, float delay) {
  GameManager* gm = GameManager::instance();
  GamePlayscript* gameplay = GamePlayscript::instance();
  if (gm != nullptr && gm->changeParticle) {
    gm->changeParticle->transform().SetPosition(transform().position());
    gm->changeParticle->SetActive(true);
  }
  if (gameplay != nullptr && gameplay->innerPanel) gameplay->innerPanel->SetActive(false);
  co_await engine::WaitForRealSeconds(delay);
  // Both singletons are fetched again because the pointers taken before the wait may no longer be
  // valid after it.
  gm = GameManager::instance();
  gameplay = GamePlayscript::instance();
  if (gameplay != nullptr && gameplay->innerPanel) gameplay->innerPanel->SetActive(true);
  if (gameplay != nullptr) gameplay->activeFaidinout(true);
  // The object that touched: a child collider's object may be the one hidden.
  if (engine::GameObject* t = touching.get()) t->SetActive(false);
  if (gm != nullptr && gm->changeParticle) gm->changeParticle->SetActive(false);
  Switch();
}

void ChangeControls::Switch() {
  GameManager* gm = GameManager::instance();
  GamePlayscript* gameplay = GamePlayscript::instance();
  if (gameplay == nullptr) return;
  // This overwrites the setting itself and comes before placement is read, so this switch already
  // uses the new point.
  if (isGetFromPlayer && PositionForChangeController && gm != nullptr && gm->playerController) {
    // From now on this trigger places the next role where the current
    // player's child point is.
    PositionForChangeController = gm->playerController->PlayertpsChildTransform;
  }
  engine::GameObject* placement = isusedChangeControlsPosition ? PositionForChangeController.get() : nullptr;
  // An explicit index wins over a position alone, which passes -1 as the index. In the last form
  // isDisableAllPlayers and isEnableControls are not passed on and have no effect.
  if (isUsedcontrolsIndex) {
    gameplay->activeControlls(changeControls, index, placement, !isDisableAllPlayers, isEnableControls);
  } else if (isusedChangeControlsPosition) {
    gameplay->activeControlls(changeControls, -1, placement, !isDisableAllPlayers, isEnableControls);
  } else {
    gameplay->activeControlls(changeControls);
  }
  // Both outcomes make a call, here and for the fire button below, so each switch also resets what
  // an earlier one left on.
  if (isLockedTpsplayerControls) {
    gameplay->LockTpsCameraanddisableControls(true);
  } else {
    gameplay->settpsCameraLockedunlockedState(false);
  }
  // Read after activeControlls(), so if that call changes the current player, the settings below
  // reach the new one.
  PlayerController* player = gm != nullptr ? gm->playerController.get() : nullptr;
  if (isFireButtonControls) {
    if (player != nullptr) player->setParents(PositionForChangeController.get(), isSetCameraVale, distanceCamera);
    gameplay->FireButtonStateActive(true);
  } else {
    gameplay->FireButtonStateActive(false);
  }
  if (player != nullptr) {
    if (isKinaticfalse) player->SetFrozen(false);
    // Runs second, so with both flags set the player ends up frozen; with neither, its state is
    // left alone.
    if (isKinatictrue) player->SetFrozen(true);
    if (isEnableCutSceneCamera) player->EnableDisableCutSceneCamera(true);
  }
  if (isEnableHeliFirebtn && gameplay->heliFirebutton) gameplay->heliFirebutton->SetActive(true);
}

void ChangeControls::OnDisable() {
  GamePlayscript* gameplay = GamePlayscript::instance();
  if (isEnableMiniMapOnDisable && gameplay != nullptr) gameplay->enableMiniMap(true);
  if (!isshowMessageOnDisable) return;
  GameManager* gm = GameManager::instance();
  LevelController* level = gm != nullptr ? gm->currentlevel.get() : nullptr;
  if (level == nullptr || gm->autotyping == nullptr) return;
  // An index outside the level's list shows nothing: with three objectives, 2 shows the last and 3
  // is skipped.
  if (messageIndex >= 0 && messageIndex < static_cast<int>(level->objective.size())) {
    gm->autotyping->SetObjectiveText(level->objective[static_cast<size_t>(messageIndex)], 1);
  }
}
