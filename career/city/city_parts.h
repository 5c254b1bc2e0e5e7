#pragma once
// The pieces the CityBuilder puts together, each drawing into a chunk's
// mesh kit and listing what else the chunk needs (colliders, lamp lights).
// Internal to the city package.

#include <vector>

#include "career/city/city_layout.h"
#include "career/city/city_mesh_kit.h"
#include "engine/core/color.h"

struct CityBuildOutput {
  struct Solid {
    Vector3G center, size;  // world, axis-aligned
  };
  std::vector<Solid> colliders;
  std::vector<Vector3G> lamps;        // where street lamps' lights hang
  std::vector<Vector3G> floodlights;  // landmarks' lights at night
};

namespace city_palette {
using engine::Color;
inline constexpr Color kAsphalt = Color::Hex(0x45484E);
inline constexpr Color kAsphaltDark = Color::Hex(0x3B3E44);
inline constexpr Color kMarking = Color::Hex(0xE8E8E4);
inline constexpr Color kMarkingYellow = Color::Hex(0xF0C232);
inline constexpr Color kPavement = Color::Hex(0xC4C0B8);
inline constexpr Color kKerb = Color::Hex(0xDEDAD2);
inline constexpr Color kConcrete = Color::Hex(0xA9A8A3);
inline constexpr Color kLot = Color::Hex(0x5A5D63);
inline constexpr Color kGrass = Color::Hex(0x6DAA4F);
inline constexpr Color kGrassDark = Color::Hex(0x5B9443);
inline constexpr Color kSoil = Color::Hex(0x8A6A47);
inline constexpr Color kPath = Color::Hex(0xD9C9A3);
inline constexpr Color kWater = Color::Hex(0x4F93C9);
inline constexpr Color kTrunk = Color::Hex(0x7A5230);
inline constexpr Color kHedge = Color::Hex(0x3F7F3A);
inline constexpr Color kMetal = Color::Hex(0x5C6169);
inline constexpr Color kMetalLight = Color::Hex(0x9AA0A8);
inline constexpr Color kWindowDay = Color::Hex(0x7FA3C4);
inline constexpr Color kWindowDark = Color::Hex(0x3A4656);
inline constexpr Color kDoor = Color::Hex(0x5B4636);
inline constexpr Color kLampHeadDay = Color::Hex(0xE9E6DA);
inline constexpr Color kLampGlow = Color::Hex(0xFFE2A6);
inline constexpr Color kFireRed = Color::Hex(0xC8372D);
inline constexpr Color kWhite = Color::Hex(0xF4F3EF);
}  // namespace city_palette

namespace city_parts {

// Plain cells: the pavement ring, then buildings or a garden.
void BuildCell(CityMeshKit& kit, const CityLayout& city, const CityCell& cell, CityBuildOutput& out);
// A junction with the near half of each road leaving it (a pocket park
// where the road is closed), and the ring road's outer pavement.
void BuildJunction(CityMeshKit& kit, const CityLayout& city, int junction, CityBuildOutput& out);
// The land round the town in eight pieces (0..7), with the hedge that
// marks the city's edge.
void BuildOutskirts(CityMeshKit& kit, const CityLayout& city, int piece, CityBuildOutput& out);
// The landmark standing in its cell (pavement ring excluded).
void BuildLandmark(CityMeshKit& kit, const CityLayout& city, const CityLandmark& l, CityBuildOutput& out);

// A building of the layout with windows on its open sides.
void BuildBuilding(CityMeshKit& kit, const CityLayout& city, const CityBuilding& b, CityBuildOutput& out);
// Windows on one face of a building, floors firstFloor..floors-1 (the
// ground floor is 3.6 m high, the others 3.2 m). `center` is the middle of
// the face at ground level (its y is not used); `outward` its normal. Given
// the `wall`'s colour, a far kit draws each floor's windows by day as one
// band (see there).
void Windows(CityMeshKit& kit, const Vector3G& center, float width, const Vector3G& outward, int firstFloor,
             int floors, unsigned seed, float litShare = 0.6f, const engine::Color* wall = nullptr);

// Props.
void Tree(CityMeshKit& kit, const Vector3G& base, float scale, unsigned variant);
void Lamp(CityMeshKit& kit, const Vector3G& base, const Vector3G& towardRoad, CityBuildOutput& out);
void Bench(CityMeshKit& kit, const Vector3G& base, const Vector3G& facing);
void ParkedCar(CityMeshKit& kit, const Vector3G& base, float heading, unsigned variant);

// A small, repeatable hash for choices in the builder.
unsigned Hash(unsigned a, unsigned b = 0, unsigned c = 0);
// A number in [0, 1) from a hash.
float Unit(unsigned h);

}  // namespace city_parts
