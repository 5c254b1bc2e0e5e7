/*
 * Polls through two one-way steps: parked until SetOff, then along the yard path until it ends and
 * on to the town loop. Both steps drive the same PathFollower, handing it a path, loop mode and
 * start distance before enabling it. setOff_ and inTown_ keep each step from running twice.
 */
#include "career/delivery_van.h"

#include "career/door_handler.h"
#include "career/game_manager.h"
#include "career/player_controller.h"
#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "engine/path/path.h"
#include "engine/path/path_follower.h"

ENGINE_DEFINE_COMPONENT(DeliveryVan)
void DeliveryVan::Declare(engine::ComponentDecl<DeliveryVan>& d) {
  d.Field("gate", &DeliveryVan::gate);
  d.Field("setOffDistance", &DeliveryVan::setOffDistance);
  d.Field("giveWay", &DeliveryVan::giveWay);
  d.Field("leaveYard", &DeliveryVan::leaveYard);
  d.Field("roundTown", &DeliveryVan::roundTown);
  d.Field("joinAt", &DeliveryVan::joinAt);
}

void DeliveryVan::SetOff() {
  if (setOff_) return;
  auto* follower = GetComponent<engine::PathFollower>();
  // Returning before setOff_ is set leaves the van parked, so OnUpdate can try again on a later
  // frame.
  if (follower == nullptr || !leaveYard) return;
  setOff_ = true;
  // Parked, its front may reach into the gate's volume already: the gate
  // is its to open only from the moment it moves.
  if (auto* opener = GetComponent<Gateopen>()) opener->SetEnabled(true);
  follower->path = leaveYard;
  follower->loop = engine::PathLoopMode::Once;
  follower->startDistance = 0.0f;
  follower->SetEnabled(true);
}

void DeliveryVan::OnUpdate() {
  if (!setOff_) {
    engine::GameObject* g = gate.get();
    GameManager* gm = GameManager::instance();
    PlayerController* pc = gm != nullptr ? gm->playerController.get() : nullptr;
    if (g == nullptr || !g->activeInHierarchy() || pc == nullptr || !pc->gameObject()->activeInHierarchy()) return;
    Vector3G off = pc->transform().position() - g->transform().position();
    // Height is ignored. With the default 90 and 50, a player 70 m away starts the van, as does
    // one at exactly 90, while one at exactly 50 keeps it waiting.
    off.y = 0.0f;
    const float away = off.magnitude();
    if (away <= setOffDistance && away > giveWay) SetOff();
    return;
  }
  auto* follower = GetComponent<engine::PathFollower>();
  if (inTown_ || follower == nullptr || !follower->isFinished() || !roundTown) return;
  // Out of the yard and in the lane: on round the town.
  inTown_ = true;
  follower->SetEnabled(false);
  follower->path = roundTown;
  follower->loop = engine::PathLoopMode::Loop;
  follower->startDistance = joinAt;
  follower->SetEnabled(true);
}
