/*
 * Sets a level going and switches its scene objects while it is played. The first frame registers
 * the level with GameManager, sets the player indexes, switches to the starting role and starts a
 * routine that places the player a moment later. That routine looks the player up only after its
 * wait, so it works on whichever body GameManager holds by then. Cut-scenes and level objects are
 * lists addressed by index, and empty slots in them are skipped.
 */
#include "career/level_controller.h"

#include "career/auto_typing.h"
#include "career/game_manager.h"
#include "career/game_playscript.h"
#include "career/player_controller.h"
#include "engine/base/log.h"
#include "engine/character/orbit_camera.h"
#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "common/constant.h"
#include "engine/ui/ui_operations.h"

ENGINE_DEFINE_COMPONENT(LevelController)
void LevelController::Declare(engine::ComponentDecl<LevelController>& d) {
  using L = LevelController;
  d.Field("fireParent", &L::fireParent);
  d.Field("Startposition", &L::Startposition);
  d.Field("isCutSceneOnstart", &L::isCutSceneOnstart);
  d.Field("objective", &L::objective);
  d.Field("player", &L::player);
  d.Field("CutScenes", &L::CutScenes);
  d.Field("isFirstTimCutScene", &L::isFirstTimCutScene);
  d.Field("FirstTimeCutScene", &L::FirstTimeCutScene);
  d.Field("levelTime", &L::levelTime);
  d.Field("startControls", &L::startControls);
  d.Field("isDirectIndexofCars", &L::isDirectIndexofCars);
  d.Field("indexofcars", &L::indexofcars);
  d.Field("isDirectIndexofthirdperson", &L::isDirectIndexofthirdperson);
  d.Field("indexofthirdperson", &L::indexofthirdperson);
  d.Field("isDirectIndexofHeli", &L::isDirectIndexofHeli);
  d.Field("indexofHeli", &L::indexofHeli);
  d.Field("isEnableNextPlayer", &L::isEnableNextPlayer);
  d.Field("nextPlayer", &L::nextPlayer);
  d.Field("nextPlayerPosition", &L::nextPlayerPosition);
  d.Field("isUsedLevelObjects", &L::isUsedLevelObjects);
  d.Field("levelObjects", &L::levelObjects);
  d.Field("indexOfObjects", &L::indexOfObjects);
  d.Field("isTpsCameraStartValue", &L::isTpsCameraStartValue);
  d.Field("mouseX", &L::mouseX);
  d.Field("mouseY", &L::mouseY);
  engine::DeclareOperation(d, "EnableCutScenes", &LevelController::EnableCutScenes);
  engine::DeclareOperation(d, "DisableAllLevelObjects", &LevelController::DisableAllLevelObjects);
  engine::DeclareOperation(d, "EnableAllLevelObjects", &LevelController::EnableAllLevelObjects);
}

void LevelController::OnCreate() {
  for (auto& c : CutScenes) {
    if (engine::GameObject* o = c.get()) o->SetActive(false);
  }
}

void LevelController::OnFirstFrame() {
  // The saved flag is one key shared by all levels, and it is set before anything is shown, so the
  // swap happens once per save. Slot 0 is replaced, so a later EnableCutScenes(0) shows the
  // first-time scene; an empty list is grown to make that slot exist.
  if (isFirstTimCutScene && constant::getSavedInt("firstTimecutScene") == 0) {
    constant::setSavedInt("firstTimecutScene", 1);
    if (CutScenes.empty()) CutScenes.resize(1);
    CutScenes[0] = FirstTimeCutScene;
  }
  GameManager* gm = GameManager::instance();
  if (gm != nullptr) gm->currentlevel = this;
  if (!objective.empty() && gm != nullptr && gm->autotyping) gm->autotyping->SetObjectiveText(objective[0]);

  // An index whose flag is off keeps the value already in `constant`, so an earlier choice stands.
  // These are written before activeControlls, so the role switch runs with them in place.
  if (isDirectIndexofCars) constant::CarcurrentPlayer = indexofcars;
  if (isDirectIndexofthirdperson) constant::ThirdPersoncurrentPlayer = indexofthirdperson;
  if (isDirectIndexofHeli) constant::HeliCurrentPlayer = indexofHeli;
  if (GamePlayscript* gameplay = GamePlayscript::instance()) gameplay->activeControlls(startControls);
  StartRoutine(PlaceAtStart());
}

engine::Routine LevelController::PlaceAtStart() {
  // Real time, so a paused or slowed game clock does not hold up the placing.
  co_await engine::WaitForRealSeconds(0.1f);
  GameManager* gm = GameManager::instance();
  GamePlayscript* gameplay = GamePlayscript::instance();
  PlayerController* p = gm != nullptr ? gm->playerController.get() : nullptr;
  if (p != nullptr && Startposition) {
    p->PlaceAt(Startposition->transform().position(), Startposition->transform().rotation());
    // Frozen until the start panel's OK; if OK came first (a quick tap, or
    // the autopilot), the body is left free.
    // A start cut-scene that OK began holds it too, until it ends.
    const bool cutScene = gameplay != nullptr && gameplay->cutSceneActiveimages &&
                          gameplay->cutSceneActiveimages->activeInHierarchy();
    p->SetFrozen(gameplay == nullptr || !gameplay->startAccepted() || cutScene);
  }
  // Set even when there was no player or start position: it says the placing step has run, not
  // that a body was moved.
  placed_ = true;
  if (isEnableNextPlayer && gameplay != nullptr) {
    if (nextPlayerPosition) {
      gameplay->setNextPlayer(nextPlayerPosition.get(), nextPlayer);
    } else {
      engine::Log::Error("LevelController '" + name() + "': the next player has no position to wait at");
    }
  }
  if (isTpsCameraStartValue && gm != nullptr && gm->tpsCamera) {
    gm->tpsCamera->mouseX = mouseX;
    gm->tpsCamera->mouseY = mouseY;
  }
}

// Goes back to the start pose at once, leaving the frozen state, the waiting next player and the
// camera angles as they are.
void LevelController::Respwon() {
  GameManager* gm = GameManager::instance();
  PlayerController* p = gm != nullptr ? gm->playerController.get() : nullptr;
  if (p == nullptr || !Startposition) return;
  p->PlaceAt(Startposition->transform().position(), Startposition->transform().rotation());
}

// Switches everything off first, so at most one listed scene is left on. With two entries, index 2
// or -1 leaves both off and logs a warning; a valid index with an empty slot shows nothing and
// logs nothing.
void LevelController::EnableCutScenes(int index) {
  for (auto& c : CutScenes) {
    if (engine::GameObject* o = c.get()) o->SetActive(false);
  }
  if (index >= 0 && index < static_cast<int>(CutScenes.size())) {
    if (engine::GameObject* o = CutScenes[static_cast<size_t>(index)].get()) o->SetActive(true);
  } else {
    engine::Log::Warning("LevelController '" + name() + "': there is no cut-scene " + std::to_string(index));
  }
}

// Unlike EnableCutScenes, an index out of range is ignored without a log line.
void LevelController::DisableEnableLevelObjects(int index, bool state) {
  if (index < 0 || index >= static_cast<int>(levelObjects.size())) return;
  if (engine::GameObject* o = levelObjects[static_cast<size_t>(index)].get()) o->SetActive(state);
}

void LevelController::DisableAllLevelObjects() {
  for (auto& o : levelObjects) {
    if (engine::GameObject* g = o.get()) g->SetActive(false);
  }
}

// Overrides what single DisableEnableLevelObjects calls set before: an object switched off on its
// own comes back on too.
void LevelController::EnableAllLevelObjects() {
  for (auto& o : levelObjects) {
    if (engine::GameObject* g = o.get()) g->SetActive(true);
  }
}
