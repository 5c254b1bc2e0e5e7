/*
 * Puts the model components into the engine's ComponentRegistry through one function, which names
 * each class as the template argument of Register; a class left out here isn't registered by this
 * call.
 */
#include "career/models/register_model_components.h"

#include "career/models/character_builder.h"
#include "career/models/helicopter_builder.h"
#include "career/models/procedural_character_rig.h"
#include "career/models/truck_lamps.h"
#include "career/models/truck_look.h"
#include "engine/core/component_type.h"

void RegisterModelComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<TruckLook>();
  ComponentRegistry::Register<TruckLamps>();
  ComponentRegistry::Register<PersonLook>();
  ComponentRegistry::Register<ProceduralCharacterRig>();
  ComponentRegistry::Register<HelicopterModel>();
}
