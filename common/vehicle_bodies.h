#pragma once
// The bodies of road vehicles - a saloon (or a pickup with an open bed), a
// panel van and a lorry - as low-poly vertex-coloured parts added to a
// MeshBuilder: origin on the ground between the axles, +z forward, +x right.
// Wheels sit in arches (sills between them, a dark chassis behind), with
// light rims and dark hubs; both ends carry lamps, indicators, a grille,
// bumpers and plates; the cabins have raked screens and pillars. The endless
// road's traffic (road/shape_mesh) and the town's traffic on the mission
// side build their cars from these.
//
//   engine::MeshBuilder b;
//   vehicle_bodies::Saloon(b, Vector3G(1.9f, 1.45f, 4.3f), paint, glass);
//   auto mesh = b.BuildShared("saloon");

#include "engine/core/color.h"
#include "math/vector3g.h"

namespace engine {
class MeshBuilder;
}

namespace vehicle_bodies {

inline constexpr engine::Color kTrimDark{0.12f, 0.12f, 0.13f};
inline constexpr engine::Color kIndicator{0.98f, 0.6f, 0.15f};
inline constexpr engine::Color kPlate{0.95f, 0.95f, 0.9f};

// `size`: width, roof height, length. Without `wheels` the arches are left
// empty for wheels of the caller's own (turning ones).
void Saloon(engine::MeshBuilder& b, const Vector3G& size, const engine::Color& paint, const engine::Color& glass,
            bool pickup = false, bool wheels = true);
void Van(engine::MeshBuilder& b, const Vector3G& size, const engine::Color& paint, const engine::Color& glass);
void Lorry(engine::MeshBuilder& b, const Vector3G& size, const engine::Color& cab, const engine::Color& glass,
           const engine::Color& box);

}  // namespace vehicle_bodies
