#pragma once
// Trucks built in code: the object tree, the physics set-up and the tuning
// for each look.
//
//   GameObject* bus = TruckBuilder::Build(engine, TruckStyle::Bus, 2);
//   bus->transform().SetPosition(stop);
//
// The tree (root origin on the ground, between the axles, facing +z):
//   <root>        Rigidbody, BoxCollider, VehicleController, TruckLook
//     Body        chassis and load body; materials [paint, trim]
//     Cabin       the cab (the whole upper body for the bus)
//     Windows     glass, its own material (lit from inside at night)
//     Headlights  hidden until switched on: two spot Lights with glowing
//                 lenses, and the tail-lamp glow; while shown the windows
//                 glow too (TruckLamps)
//     Wheel_FL, Wheel_FR, Wheel_RL, Wheel_RR   spun and steered by the
//                 VehicleController
//     EnterPoint, ExitPoint   empty points on the kerb side (passengers)
//   fire truck only:
//     LightBar    the roof beacons
//     LadderBase  mount point on the roof (the ladder is added on it)
//     BasketPoint rear point where the basket rests
//
// Colour variants: colorIndex picks the paint from the look's palette,
// wrapping round (negative counts as 0), so any index gives a truck.

#include <string>
#include <string_view>

#include "engine/core/color.h"
#include "engine/core/component_decl.h"
#include "math/vector3g.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine



enum class TruckStyle { Delivery, Bus, Pickup, Fire };

template <>
struct engine::EnumNames<TruckStyle> {
  static constexpr std::array<std::pair<TruckStyle, const char*>, 4> values{{{TruckStyle::Delivery, "Delivery"},
                                                                              {TruckStyle::Bus, "Bus"},
                                                                              {TruckStyle::Pickup, "Pickup"},
                                                                              {TruckStyle::Fire, "Fire"}}};
};

// Sizes and driving numbers of one look.
struct TruckSpec {
  float mass;                       // kg
  Vector3G colliderSize, colliderCenter;
  float wheelRadius, tyreWidth;
  float track;                      // wheel centres across
  float frontAxle, rearAxle;        // z of the axles
  float acceleration;               // m/s^2 of engine force at this mass
  float braking;                    // m/s^2
  float reverseAcceleration;        // m/s^2
  float topSpeed;                   // km/h
  float maxSteerAngle;              // degrees
  Vector3G headlight;               // right lamp; the left one mirrors it
  float halfWidth;                  // for the kerb-side points
  Vector3G enterPoint, exitPoint;
};

class TruckBuilder {
public:
  static constexpr int kStyleCount = 4;

  // A new truck object (named after its template, e.g. "Truck_Fire") with a
  // TruckLook that builds the parts; active, at the origin.
  static engine::GameObject* Build(engine::Engine& engine, TruckStyle style, int colorIndex = 0, engine::GameObject* parent = nullptr);
  // Adds the parts and the physics to an existing object (TruckLook calls
  // this). Components already on the root are kept: a Rigidbody or a
  // BoxCollider keeps its values, a VehicleController gets the wheel
  // geometry and visuals of the look but keeps its own driving numbers.
  static void BuildParts(engine::GameObject* root, TruckStyle style, int colorIndex);

  static const TruckSpec& Spec(TruckStyle style);
  static int ColorCount(TruckStyle style);
  static engine::Color PaintColor(TruckStyle style, int colorIndex);
  static const char* StyleName(TruckStyle style);
  // "Truck_Delivery", "Truck_Bus", "Truck_Pickup", "Truck_Fire".
  static const char* TemplateName(TruckStyle style);
};

