#pragma once
// The low-poly meshes of each truck look, made once per process and shared.
// Internal to the vehicle package (TruckBuilder uses them).
//
// Sub-meshes: body and cabin carry the paint in 0 and fixed colours (trim,
// lamps, grille, stripes) in 1; everything else is one sub-mesh in vertex
// colours under a white material.

#include <memory>

#include "engine/render/mesh.h"
#include "career/models/truck_builder.h"


struct TruckMeshes {
  std::shared_ptr<engine::Mesh> body;
  std::shared_ptr<engine::Mesh> cabin;
  std::shared_ptr<engine::Mesh> windows;
  std::shared_ptr<engine::Mesh> wheel;     // axle along x, centred
  std::shared_ptr<engine::Mesh> lens;      // one headlight lens, centred, facing +z
  std::shared_ptr<engine::Mesh> tailGlow;  // both tail lamps, in body coordinates
  std::shared_ptr<engine::Mesh> lightBar;  // fire truck: 0 red, 1 blue; null otherwise
};

namespace trim {
inline constexpr unsigned kDark = 0x2B2D31;
inline constexpr unsigned kTyre = 0x1D1E20;
inline constexpr unsigned kRim = 0xC9CDD2;
inline constexpr unsigned kChrome = 0xB9C0C8;
inline constexpr unsigned kLamp = 0xFFF3D2;
inline constexpr unsigned kTail = 0xB8232B;
inline constexpr unsigned kIndicator = 0xF29A30;
inline constexpr unsigned kWhite = 0xF1F1EC;
inline constexpr unsigned kGrey = 0x8E949B;
inline constexpr unsigned kGlass = 0x33475C;
}  // namespace trim

const TruckMeshes& TruckMeshesFor(TruckStyle style);

