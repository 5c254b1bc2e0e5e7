#pragma once
// ShapeMesh: a simple coloured low-poly shape built in code - roadside
// scenery (trees, buildings, lamps, guard rails, tunnels, gantries, rocks)
// and the stand-in looks of pooled objects (cars, coins, pickups, gates).
// It adds a MeshRenderer with the shape when created; every object with the
// same shape, size and colours shares one mesh, and all shapes share one
// vertex-coloured material, so a whole roadside costs few uploads.

#include <memory>
#include <string>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "math/vector3g.h"

namespace engine {
class Mesh;
}

class ShapeMesh : public engine::Component {
  ENGINE_COMPONENT(ShapeMesh)
public:
  // Editor data. Shapes: Box, Tree, Pine, Bush, Rock, Cactus, Building,
  // House, Lamp, GuardRail, Chevron, Tunnel, Gantry, Car, SportsCar (no
  // wheels), Wheel, Van, Truck,
  // Police, Coin, Gallon, Magnet, Shield, Nitro, Gate, TrafficCone,
  // Haystack, FlowerBed, TrashPile, TrashBurst, Turbine, Rotor, Gondola.
  // `size` and the three colours mean what each shape
  // needs (see shape_mesh.cpp); a zero size takes the shape's usual one.
  std::string shape = "Box";
  Vector3G size;
  engine::Color color = engine::Color::White();
  engine::Color color2{0.35f, 0.25f, 0.15f};
  engine::Color color3{0.9f, 0.9f, 0.9f};
  int variant = 0;

  // The mesh for these settings (cached); null for an unknown shape.
  std::shared_ptr<engine::Mesh> BuildMesh() const;

  void OnCreate() override;
};
