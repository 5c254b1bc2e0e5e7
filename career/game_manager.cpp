/*
 * Keeps the static reference through which other components find the registry: creation sets it
 * and destruction clears it. On the first frame it also connects the truck camera's reverse beep
 * to the level sounds, if a truck camera is assigned.
 */
#include "career/game_manager.h"

#include "career/arrow_controller.h"
#include "career/auto_typing.h"
#include "career/career_sounds.h"
#include "career/game_playscript.h"
#include "career/level_controller.h"
#include "career/player_controller.h"
#include "engine/character/orbit_camera.h"
#include "engine/core/component_decl.h"
#include "engine/helicopter/heli_follow_camera.h"
#include "engine/minimap/minimap_view.h"
#include "engine/vehicle/vehicle_follow_camera.h"

engine::Ref<GameManager> GameManager::instance_;

ENGINE_DEFINE_COMPONENT(GameManager)
void GameManager::Declare(engine::ComponentDecl<GameManager>& d) {
  d.Field("gameplay", &GameManager::gameplay);
  d.Field("autotyping", &GameManager::autotyping);
  d.Field("truckFollowCamera", &GameManager::truckFollowCamera);
  d.Field("tpsCamera", &GameManager::tpsCamera);
  d.Field("heliCamera", &GameManager::heliCamera);
  d.Field("changeParticle", &GameManager::changeParticle);
  d.Field("minimaprender", &GameManager::minimaprender);
}

void GameManager::OnCreate() { instance_ = this; }

void GameManager::OnFirstFrame() {
  // The truck camera keeps the reverse beep; the level's sound player plays it.
  if (engine::VehicleFollowCamera* cam = truckFollowCamera.get()) {
    cam->onReverseBeep = [] { CareerSounds::Play(CareerSounds::Clip::busreverse); };
  }
}

void GameManager::OnDestroy() {
  // A newer registry may already have taken over the reference in its own OnCreate, so only the
  // current holder clears it.
  if (instance_.get() == this) instance_ = nullptr;
}
