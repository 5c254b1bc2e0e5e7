/*
 * Ends a parking task on the first touch by a collider tagged Player. The common part comes first:
 * latch parked_, play the sound, then place or freeze the player. After that the two outcomes
 * exclude each other. With isShowParkingFiller the entries of onTrigerEnter are only read as a
 * list of targets, and the method returns before Invoke and winGame; otherwise the events are run
 * and isDirectComplete may win the level.
 */
#include "career/parking_points.h"

#include "career/career_sounds.h"
#include "career/cut_scene_controller.h"
#include "career/game_manager.h"
#include "career/game_playscript.h"
#include "career/player_controller.h"
#include "engine/base/log.h"
#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/ui_event_codec.h"

ENGINE_DEFINE_COMPONENT(ParkingPoints)
void ParkingPoints::Declare(engine::ComponentDecl<ParkingPoints>& d) {
  using P = ParkingPoints;
  d.Field("isPlaySound", &P::isPlaySound);
  d.Field("isShowParkingFiller", &P::isShowParkingFiller);
  d.Field("isDisableControlsOnParkingFiller", &P::isDisableControlsOnParkingFiller);
  d.Field("isDirectComplete", &P::isDirectComplete);
  d.Field("isKinatic", &P::isKinatic);
  d.Field("isChangeposition", &P::isChangeposition);
  d.Field("playerTransformPosition", &P::playerTransformPosition);
  d.Field("onTrigerEnter", &P::onTrigerEnter);
}

void ParkingPoints::OnTriggerEnter(engine::Collider* other) {
  // parked_ turns away later touches even where there is no BoxCollider to switch off. A touch by
  // something else leaves the point armed.
  if (other == nullptr || parked_ || !other->gameObject()->CompareTag("Player")) return;
  // It fires once: the box goes off with the first touch.
  if (auto* box = GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
  parked_ = true;
  if (isPlaySound) CareerSounds::Play(CareerSounds::Clip::destinationReached);

  GameManager* gm = GameManager::instance();
  PlayerController* player = gm != nullptr ? gm->playerController.get() : nullptr;
  engine::GameObject* spot = playerTransformPosition.get();
  if (player != nullptr) {
    // With isKinatic the player ends frozen whether or not it was moved. Without it, only a player
    // that was moved is unfrozen; otherwise its state stays as it was.
    if (isKinatic) {
      if (isChangeposition && spot != nullptr) player->PlaceAt(spot->transform().position(), spot->transform().rotation());
      player->SetFrozen(true);
    } else if (isChangeposition && spot != nullptr) {
      player->PlaceAt(spot->transform().position(), spot->transform().rotation());
      player->SetFrozen(false);
    }
  }

  GamePlayscript* gameplay = GamePlayscript::instance();
  if (isShowParkingFiller) {
    if (isDisableControlsOnParkingFiller && gameplay != nullptr) gameplay->DisableControlswithoutCamera(false);
    // The event list names what comes next instead of being run: its
    // cut-scene plays once the bar is full, anything else goes away now.
    int cutScenes = 0;
    for (const engine::UiPersistentCall& call : onTrigerEnter.persistentCalls()) {
      engine::GameObject* target = call.target.get();
      if (target == nullptr) continue;
      if (target->GetComponent<CutSceneController>() != nullptr) {
        // With a cut-scene, a plain object and another cut-scene as targets, the first starts the
        // fill, the second is hidden and the third is only logged.
        if (++cutScenes > 1) {
          // A second fill would run beside the first; one is what a level means.
          engine::Log::Warning("ParkingPoints '" + name() + "': more than one cut-scene to show after the fill; '" +
                               target->name() + "' ignored");
          continue;
        }
        if (gameplay != nullptr) gameplay->ParkingStartFiller(target);
      } else {
        target->SetActive(false);
      }
    }
    if (cutScenes == 0) {
      engine::Log::Warning("ParkingPoints '" + name() + "': the filler has no cut-scene to show when it is full");
    }
    return;
  }
  // The events run before the win, so their targets have already been told when winGame starts.
  onTrigerEnter.Invoke();
  if (isDirectComplete && gameplay != nullptr) gameplay->winGame();
}
