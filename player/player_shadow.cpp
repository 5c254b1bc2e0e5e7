/*
 * Cancels the car's height, pitch and roll each frame, so that a shadow parented to the car lies
 * flat at road level. The first frame stores the sideways and lengthwise offsets that the updates
 * keep.
 */
#include "player/player_shadow.h"

#include <cmath>

#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "framework/messages.h"
#include "math/quaterniong.h"

ENGINE_DEFINE_COMPONENT(PlayerShadow)

void PlayerShadow::Declare(engine::ComponentDecl<PlayerShadow>& d) {
  d.Field("playerRef", &PlayerShadow::playerRef);
  d.Field("shadowVerticalOffset", &PlayerShadow::shadowVerticalOffset);
  d.Field("terrainHeight", &PlayerShadow::terrainHeight);
  d.Handle<&PlayerShadow::ActivateShadow>(msg::ActivateShadow);
}

void PlayerShadow::ActivateShadow(bool active) { gameObject()->SetActive(active); }

void PlayerShadow::OnFirstFrame() {
  baseOffset = transform().localPosition();
  if (!playerRef) {
    if (engine::Transform* parent = transform().parent()) playerRef = parent->gameObject();
  }
}

void PlayerShadow::OnUpdate() {
  engine::GameObject* player = playerRef.get();
  if (player == nullptr) return;
  const engine::Transform& t = player->transform();
  // With the road at 0, the offset at -0.5 and the car at 5, the local height is -5.5, which puts
  // the shadow at -0.5 in the world.
  transform().SetLocalPosition(
      Vector3G(baseOffset.x, terrainHeight + shadowVerticalOffset - t.position().y, baseOffset.z));
  // The heading alone: the yaw of the car's forward axis.
  const Vector3G f = t.forward();
  // Radians to degrees; a car facing along +x gives 90.
  const float yaw = std::atan2(f.x, f.z) * 57.29577951f;
  transform().SetRotation(QuaternionG::Euler(0.0f, yaw, 0.0f));
}
