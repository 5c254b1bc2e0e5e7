// TruckLook: builds its truck at creation; headlights and paint later.

#include "career/models/truck_look.h"

#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

using namespace engine;


ENGINE_DEFINE_COMPONENT(TruckLook)

void TruckLook::Declare(ComponentDecl<TruckLook>& d) {
  d.Field("style", &TruckLook::style);
  d.Field("colorIndex", &TruckLook::colorIndex);
  d.Field("headlights", &TruckLook::headlights);
}

void TruckLook::OnCreate() {
  if (built_) return;
  // Set before building, so another OnCreate can't build the parts twice.
  built_ = true;
  TruckBuilder::BuildParts(gameObject(), style, colorIndex);
  // Has to follow BuildParts, which creates the group this call looks up.
  if (headlights) SetHeadlights(true);
}

void TruckLook::SetHeadlights(bool on) {
  if (GameObject* lights = gameObject()->Find("Headlights")) lights->SetActive(on);
}

bool TruckLook::headlightsOn() const {
  // Reads the group's own switch, so the lamps still count as on while the truck itself is hidden.
  const GameObject* lights = gameObject()->Find("Headlights");
  return lights != nullptr && lights->activeSelf();
}

Material* TruckLook::paint() const {
  const GameObject* body = gameObject()->Find("Body");
  const MeshRenderer* r = body != nullptr ? body->GetComponent<MeshRenderer>() : nullptr;
  return r != nullptr && r->materialCount() > 0 ? r->sharedMaterials()[0].get() : nullptr;
}

void TruckLook::SetColorIndex(int index) {
  // Stored unwrapped; PaintColor wraps it on use. Before creation paint() is null, so only the
  // index is kept and OnCreate builds with it.
  colorIndex = index;
  if (Material* m = paint()) m->color = TruckBuilder::PaintColor(style, index);
}

