/*
 * Fills the engine's component registry with the types that a car, its camera and their effects
 * are built from. It holds no state of its own and creates no components.
 */
#include "player/register_player_components.h"

#include "engine/core/component_type.h"
#include "framework/reckon_state.h"
#include "framework/reckon_time_effect.h"
#include "player/avoide_things.h"
#include "player/endless_player.h"
#include "player/follow_player.h"
#include "player/player_backwash.h"
#include "player/player_dynamics.h"
#include "player/player_effects.h"
#include "player/player_inputs.h"
#include "player/player_shadow.h"
#include "player/player_sounds.h"
#include "player/player_wheels_rotation.h"

// Each type is listed by hand, so a new player component that scene files should name needs its
// own line here as well as its ENGINE_DEFINE_COMPONENT.
void RegisterPlayerComponents() {
  engine::ComponentRegistry::Register<PlayerDynamics>();
  engine::ComponentRegistry::Register<PlayerBackwash>();
  engine::ComponentRegistry::Register<PlayerInputs>();
  engine::ComponentRegistry::Register<PlayerEffects>();
  engine::ComponentRegistry::Register<PlayerSounds>();
  engine::ComponentRegistry::Register<PlayerShadow>();
  engine::ComponentRegistry::Register<PlayerWheelsRotation>();
  engine::ComponentRegistry::Register<EndlessPlayer>();
  engine::ComponentRegistry::Register<AvoideThings>();
  engine::ComponentRegistry::Register<FollowPlayer>();
  // These two are declared under framework/, not player/, but are registered together with the
  // car's types.
  engine::ComponentRegistry::Register<ReckonTimeEffect>();
  engine::ComponentRegistry::Register<ReckonState>();
}
