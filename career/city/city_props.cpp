// Small things along the streets: trees, lamp posts, benches, parked cars.

#include <cmath>
#include <cstdlib>

#include "career/city/city_parts.h"

using engine::Color;
namespace pal = city_palette;

namespace city_parts {

// Turns a position, a direction and a variant number into simple coloured shapes in a chunk's mesh
// kit. The variant alone picks colours and forms, so the same arguments give the same prop in the
// near and the far kit. A far kit gets fewer parts, but trees, lamps and parked cars register
// their camera blockers in either kind. Lamps also report where their light hangs through the
// build output.
unsigned Hash(unsigned a, unsigned b, unsigned c) {
  // The offsets on b and c keep those inputs contributing when they are left at their default of
  // 0. Unsigned arithmetic wraps, so large inputs are fine.
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

// The low 24 bits fit a float exactly, so the largest result stays below 1; 0x800000 gives 0.5.
float Unit(unsigned h) { return static_cast<float>(h & 0xFFFFFFu) / 16777216.0f; }

namespace {

Color Shade(const Color& c, float k) { return Color(c.r * k, c.g * k, c.b * k, c.a); }

// A local offset (x right, z forward) turned to a heading.
Vector3G Turn(const Vector3G& local, float heading) {
  const float h = heading * 0.01745329f;
  const float s = std::sin(h), c = std::cos(h);
  return Vector3G(local.x * c + local.z * s, local.y, -local.x * s + local.z * c);
}

}  // namespace

// The remainder by 5 picks the leaf colour and the quotient the shape, so looks repeat after 15
// variants: 7 gives the third colour and a round crown.
void Tree(CityMeshKit& kit, const Vector3G& base, float scale, unsigned variant) {
  static const Color leaves[] = {Color::Hex(0x3E8E41), Color::Hex(0x4CA64C), Color::Hex(0x2F7A3A),
                                 Color::Hex(0x5DAE3E), Color::Hex(0x6E9F3A)};
  const Color leaf = leaves[variant % 5];
  const float s = scale;
  // The trunk and the crown keep the cameras out.
  const float trunk = (variant / 5) % 3 == 0 ? 1.2f : 2.0f;
  kit.CameraBlocker(base + Vector3G(0, trunk * 0.5f * s, 0), Vector3G(0.45f * s, trunk * s, 0.45f * s));
  // One crown box serves all three shapes, from 1.4 to 4.6 times the scale above the base. It is
  // narrower than the foliage, so the outer leaves do not stop a camera.
  kit.CameraBlocker(base + Vector3G(0, 3.0f * s, 0), Vector3G(2.4f * s, 3.2f * s, 2.4f * s));
  switch ((variant / 5) % 3) {
    case 0:  // conifer
      kit.Block(base + Vector3G(0, 0.6f * s, 0), Vector3G(0.3f * s, 1.2f * s, 0.3f * s), pal::kTrunk);
      // Crown parts start below the top of what carries them, here 1.0 against a trunk of 1.2, so
      // no gap shows.
      kit.Cone(base + Vector3G(0, 1.0f * s, 0), 1.5f * s, 2.8f * s, 6, Shade(leaf, 0.9f));
      kit.Cone(base + Vector3G(0, 2.4f * s, 0), 1.1f * s, 2.4f * s, 6, leaf);
      break;
    case 1:  // round crown
      kit.Block(base + Vector3G(0, 1.0f * s, 0), Vector3G(0.34f * s, 2.0f * s, 0.34f * s), pal::kTrunk);
      kit.Ball(base + Vector3G(0, 3.0f * s, 0), 1.7f * s, leaf);
      break;
    default:  // a crown and a cone on top
      kit.Block(base + Vector3G(0, 1.1f * s, 0), Vector3G(0.34f * s, 2.2f * s, 0.34f * s), pal::kTrunk);
      kit.Ball(base + Vector3G(0, 2.9f * s, 0), 1.5f * s, Shade(leaf, 0.92f));
      kit.Cone(base + Vector3G(0, 3.6f * s, 0), 1.0f * s, 2.0f * s, 6, leaf);
      break;
  }
}

void Lamp(CityMeshKit& kit, const Vector3G& base, const Vector3G& toward, CityBuildOutput& out) {
  // The boxes are not turned, only their sizes swapped, so `toward` has to be a horizontal unit
  // vector along x or z.
  const bool alongX = std::abs(toward.x) > 0.5f;
  const float height = 6.2f, reach = 1.6f;
  // From afar the post is thinner than a pixel: only a glowing head shows.
  if (!kit.far()) {
    kit.Block(base + Vector3G(0, height * 0.5f, 0), Vector3G(0.18f, height, 0.18f), pal::kMetal);
    const Vector3G arm = base + Vector3G(0, height - 0.1f, 0) + toward * (reach * 0.5f);
    kit.Box(arm, alongX ? Vector3G(reach, 0.1f, 0.1f) : Vector3G(0.1f, 0.1f, reach), pal::kMetal);
  }
  const Vector3G head = base + Vector3G(0, height - 0.22f, 0) + toward * reach;
  if (!kit.far() || kit.night()) {
    kit.Box(head, alongX ? Vector3G(0.8f, 0.2f, 0.38f) : Vector3G(0.38f, 0.2f, 0.8f),
            kit.night() ? pal::kLampGlow : pal::kLampHeadDay, kit.glowSlot());
  }
  // Added by day and from a far kit too, half a metre under the head, so each call gives one
  // entry.
  out.lamps.push_back(head - Vector3G(0, 0.5f, 0));
  kit.CameraBlocker(base + Vector3G(0, height * 0.5f, 0), Vector3G(0.3f, height, 0.3f));
  // Centred 1.0 out and 2.4 long, this box covers the arm and the whole head, which ends 2.0 from
  // the post.
  const Vector3G top = base + Vector3G(0, height - 0.15f, 0) + toward * (reach * 0.5f + 0.2f);
  kit.CameraBlocker(top, alongX ? Vector3G(reach + 0.8f, 0.4f, 0.45f) : Vector3G(0.45f, 0.4f, reach + 0.8f));
}

void Bench(CityMeshKit& kit, const Vector3G& base, const Vector3G& facing) {
  if (kit.far()) return;
  const bool alongX = std::abs(facing.z) > 0.5f;  // faces north or south: the bench runs east-west
  const Color wood = Color::Hex(0x9C6B3F);
  const Vector3G seat(alongX ? 1.6f : 0.45f, 0.08f, alongX ? 0.45f : 1.6f);
  const Vector3G back(alongX ? 1.6f : 0.08f, 0.4f, alongX ? 0.08f : 1.6f);
  kit.Box(base + Vector3G(0, 0.45f, 0), seat, wood);
  // The backrest sits behind the seat's centre, opposite to `facing`.
  kit.Box(base + Vector3G(0, 0.75f, 0) - facing * 0.2f, back, wood);
  const Vector3G side = alongX ? Vector3G(0.7f, 0, 0) : Vector3G(0, 0, 0.7f);
  // The legs are 0.44 high and the seat's underside is at 0.41, so they run slightly into it.
  for (float k : {-1.0f, 1.0f}) kit.Box(base + side * k + Vector3G(0, 0.22f, 0), Vector3G(0.08f, 0.44f, 0.08f) + (alongX ? Vector3G(0, 0, 0.3f) : Vector3G(0.3f, 0, 0)), pal::kMetal);
}

void ParkedCar(CityMeshKit& kit, const Vector3G& base, float heading, unsigned variant) {
  static const Color paints[] = {Color::Hex(0xD62828), Color::Hex(0x1D7FD6), Color::Hex(0xF7B801), Color::Hex(0xF4F4F4),
                                 Color::Hex(0x2A9D8F), Color::Hex(0x6C757D), Color::Hex(0x264653), Color::Hex(0xE76F51)};
  const Color paint = paints[variant % 8];
  // Variants 0 to 7 are vans and 8 to 31 cars, then it repeats; 13 is a car in the sixth paint.
  const bool van = (variant / 8) % 4 == 0;
  const float yaw = heading;
  auto at = [&](float x, float y, float z) { return base + Turn(Vector3G(x, y, z), heading); };
  // The body's underside; from afar, without its wheels, it reaches down to
  // the ground.
  const float under = kit.far() ? 0.0f : van ? 0.3f : 0.275f;
  if (van) {
    // Centre and height both follow from `under`, so the roof stays at 1.8 whether or not the body
    // reaches the ground.
    kit.Box(at(0, (under + 1.8f) * 0.5f, 0), Vector3G(1.9f, 1.8f - under, 4.6f), paint, CityMeshKit::kSolid, yaw);
    kit.Box(at(0, 1.35f, 2.31f), Vector3G(1.6f, 0.6f, 0.02f), kit.night() ? pal::kWindowDark : pal::kWindowDay,
            CityMeshKit::kSolid, yaw);
  } else {
    kit.Box(at(0, (under + 0.925f) * 0.5f, 0), Vector3G(1.8f, 0.925f - under, 4.1f), paint, CityMeshKit::kSolid, yaw);
    // The glass goes in the solid slot even at night: a parked car's windows are dark, not
    // glowing.
    kit.Box(at(0, 1.18f, -0.25f), Vector3G(1.56f, 0.52f, 2.1f), kit.night() ? pal::kWindowDark : pal::kWindowDay,
            CityMeshKit::kSolid, yaw);
    kit.Box(at(0, 1.46f, -0.25f), Vector3G(1.5f, 0.06f, 1.9f), paint, CityMeshKit::kSolid, yaw);
  }
  // Must come before the far return, so that both kits give the cameras the same obstacle.
  kit.CameraBlocker(base + Vector3G(0, van ? 0.9f : 0.75f, 0), Vector3G(1.9f, van ? 1.8f : 1.5f, van ? 4.6f : 4.1f),
                    heading);
  if (kit.far()) return;  // wheels, lamps and plates: a pixel or two from afar
  for (float z : {-1.35f, 1.35f}) {
    for (float x : {-0.86f, 0.86f}) {
      kit.Box(at(x, 0.34f, z), Vector3G(0.26f, 0.66f, 0.66f), Color::Hex(0x202124), CityMeshKit::kSolid, yaw);
      // A light hub on the tyre's outer face, so the wheels read as wheels.
      const float side = x < 0 ? -1.0f : 1.0f;
      // The tyre's outer face is 0.13 from its centre; 0.135 lifts the hub just clear so the two
      // do not flicker.
      kit.Panel(at(x + side * 0.135f, 0.34f, z), 0.36f, 0.36f, Turn(Vector3G(side, 0, 0), heading), pal::kMetalLight);
    }
  }
  // Lamps and plates on the ends, dark bumpers under them: flat panels, two
  // triangles each, since the town has many parked cars.
  const float half = van ? 2.3f : 2.05f, lamps = van ? 0.95f : 0.75f;
  const Vector3G front = Turn(Vector3G(0, 0, 1), heading), back = Turn(Vector3G(0, 0, -1), heading);
  for (float x : {-0.62f, 0.62f}) {
    // Lamps, bumper and plate stand 0.01, 0.02 and 0.03 off the body, so that the plate shows in
    // front of the bumper without fighting for depth.
    kit.Panel(at(x, lamps, half + 0.01f), 0.36f, 0.13f, front, Color::Hex(0xFFF3D2));
    kit.Panel(at(x, lamps + 0.04f, -half - 0.01f), 0.36f, 0.14f, back, Color::Hex(0xB8232B));
  }
  for (float end : {1.0f, -1.0f}) {
    const Vector3G out = end > 0 ? front : back;
    kit.Panel(at(0, 0.42f, end * (half + 0.02f)), 1.86f, 0.2f, out, Color::Hex(0x2B2D31));
    kit.Panel(at(0, 0.44f, end * (half + 0.03f)), 0.48f, 0.11f, out, Color::Hex(0xF1F1EC));
  }
}

}  // namespace city_parts
