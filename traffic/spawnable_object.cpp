/*
 * Tells the engine which members of the spawner's two types are data fields: a kind's spacing,
 * priority, type and flags are declared, the tag component's none.
 */
#include "traffic/spawnable_object.h"

#include "engine/core/component_decl.h"

ENGINE_DEFINE_COMPONENT(SpawnableObjectType)

// Set at run time only ("type" names the component in a data file).
void SpawnableObjectType::Declare(engine::ComponentDecl<SpawnableObjectType>&) {}

// newObjectDistance is left out because it is run-time schedule state: a kind starts at -1, not
// scheduled, until SetNextSpawnObjectDistance gives it a z.
void SpawnableObjectClass::Declare(engine::FieldSet<SpawnableObjectClass, SpawnableObjectClass>& f) {
  f.Field("startMinSpawnDistance", &SpawnableObjectClass::startMinSpawnDistance);
  f.Field("startMaxSpawnDistance", &SpawnableObjectClass::startMaxSpawnDistance);
  f.Field("endMinSpawnDistance", &SpawnableObjectClass::endMinSpawnDistance);
  f.Field("endMaxSpawnDistance", &SpawnableObjectClass::endMaxSpawnDistance);
  f.Field("priority", &SpawnableObjectClass::priority);
  f.Field("type", &SpawnableObjectClass::type);
  f.Field("alwaysSpawn", &SpawnableObjectClass::alwaysSpawn);
  f.Field("avoidSpecialEvents", &SpawnableObjectClass::avoidSpecialEvents);
}
