/*
 * Ties the window glow to the lamp group: enabling or disabling TruckLamps calls Glow, which goes
 * up to the parent truck, finds its "Windows" child and sets the emission of that renderer's first
 * material.
 */
#include "career/models/truck_lamps.h"

#include "engine/core/component_decl.h"
#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

using namespace engine;


ENGINE_DEFINE_COMPONENT(TruckLamps)

void TruckLamps::Declare(ComponentDecl<TruckLamps>&) {}

void TruckLamps::Glow(bool on) {
  GameObject* truck = gameObject()->parent();
  GameObject* windows = truck != nullptr ? truck->Find("Windows") : nullptr;
  MeshRenderer* r = windows != nullptr ? windows->GetComponent<MeshRenderer>() : nullptr;
  // A truck without windows, renderer or glass material is left unchanged.
  if (r == nullptr || r->materialCount() == 0 || !r->sharedMaterials()[0]) return;
  // The truck's own glass (TruckBuilder makes one per truck).
  r->sharedMaterials()[0]->emissionColor = on ? Color(0.32f, 0.28f, 0.18f) : Color::Black();
}

