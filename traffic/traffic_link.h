#pragma once
// TrafficLink: what the traffic, the bonuses and the spawner ask of the run
// controller - the run's state, nitro and magnet, which lanes run against
// the player, and the coins shown where a car was crashed. The run
// controller lives above this library, so it installs its answers here
// (run/game_traffic_link.cpp) and tests put a stand-in in their place.
//
// Without a run controller (a bare test road) the run counts as on, with
// no nitro, no magnet and every lane with the traffic.

#include <memory>

#include "math/vector3g.h"

namespace engine {
class GameObject;
}

class TrafficLink {
public:
  virtual ~TrafficLink() = default;

  virtual bool IsInWrongDirection(int /*trafficLane*/) const { return false; }
  virtual bool IsNitroActive() const { return false; }
  virtual bool MagnetActive() const { return false; }
  // The run is in its Offgame state (between runs, on the pages).
  virtual bool IsOffgame() const { return false; }
  // The countdown is running.
  virtual bool GameplayStarted() const { return true; }
  // The display's coins that fly up where a car was crashed.
  virtual void OnCoinsForCollision(const Vector3G& /*position*/, int /*coins*/) {}
  // The crash sound where a car was hit or destroyed.
  virtual void PlayExplosionSound(const Vector3G& /*position*/) {}
  // The player car flies (a flying car explodes whatever it rams).
  virtual bool PlayerFlying() const { return false; }

  static TrafficLink& Current();
  // Puts `link` in place of the current one (null: the stand-in again).
  static void Override(std::unique_ptr<TrafficLink> link);
};
