#include "road/mile_stone.h"

#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "framework/messages.h"
#include "road/level_object.h"

ENGINE_DEFINE_COMPONENT(MileStone)

void MileStone::Declare(engine::ComponentDecl<MileStone>& d) {
  // "type" names the component in a data file, so the field goes by another key.
  d.Field("milestoneType", &MileStone::type);
  d.Field("radius", &MileStone::radius).Range(0, 10000);
  d.Field("upVector", &MileStone::upVector);
  d.Field("layersMask", &MileStone::layersMask);
  d.Handle<&MileStone::OnInit>(msg::OnInit);
}

void MileStone::OnInit() {
  LevelObject* object = gameObject()->GetComponent<LevelObject>();
  if (object == nullptr) return;
  // Edge 2r: the manager tests entry at a distance up to `radius`, which a
  // box of edge r (half-size r/2) would not cover.
  const float edge = 2.0f * radius;
  object->SetBounds(BoundsG(transform().position(), Vector3G(edge, edge, edge)));
}
