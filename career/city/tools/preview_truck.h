#pragma once
// A box-model fire truck for the city's pictures and frame-rate figures:
// cab, windscreen, body and wheels in one mesh, with two head lights when
// asked (the night's streets are judged by them). Not the game's truck,
// which brings its physics and controls along.

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"

inline engine::GameObject* MakePreviewTruck(engine::Engine& e, bool headLights,
                                            const std::shared_ptr<engine::Material>& material) {
  using engine::Color;
  using engine::MeshBuilder;
  MeshBuilder b;
  auto box = [&](const Vector3G& size, const Vector3G& at, unsigned hex) {
    b.Add(MeshBuilder::Box(size), at, QuaternionG::identity, Vector3G::one, Color::Hex(hex));
  };
  box(Vector3G(2.4f, 2.2f, 2.2f), Vector3G(0, 1.6f, 2.6f), 0xC8372D);    // cab
  box(Vector3G(2.1f, 0.9f, 0.05f), Vector3G(0, 2.0f, 3.72f), 0x7FA3C4);  // windscreen
  box(Vector3G(2.4f, 2.6f, 5.2f), Vector3G(0, 1.7f, -1.2f), 0xE9E6DA);   // body
  for (float z : {2.6f, -1.0f, -2.8f}) {
    for (float x : {-1.1f, 1.1f}) box(Vector3G(0.4f, 1.0f, 1.0f), Vector3G(x, 0.5f, z), 0x202124);
  }
  engine::GameObject* truck = e.CreateObject("Truck");
  auto* r = truck->AddComponent<engine::MeshRenderer>();
  r->SetMesh(b.BuildShared("preview truck"));
  r->SetSharedMaterial(material);
  if (headLights) {
    for (float x : {-0.8f, 0.8f}) {
      engine::GameObject* h = e.CreateObject("Head light", truck);
      h->transform().SetLocalPosition(Vector3G(x, 1.0f, 3.8f));
      h->transform().SetLocalEulerAngles(Vector3G(7, 0, 0));
      auto* l = h->AddComponent<engine::Light>();
      l->type = engine::LightType::Spot;
      l->color = Color(1.0f, 0.96f, 0.85f);
      l->intensity = 2.4f;
      l->range = 30.0f;
      l->spotAngle = 55.0f;
    }
  }
  return truck;
}
