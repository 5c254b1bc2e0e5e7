#pragma once
// RunLink: everything the player car asks of the rest of the run, in one
// place - the run controller's state and counters, the progress store's
// upgrade levels and best distance, the in-run display's score multipliers
// and the traffic spawner's dipper. The car's components talk to these
// through RunLink::Current(), so they are wired to the game's managers here
// once (run_link.cpp), and tests put a stand-in in their place.
//
// A run without a run controller (a bare test road, a picture) drives
// freely: it counts as racing, with the countdown not running.

#include <memory>

#include "framework/car_id.h"

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine

class RunLink {
public:
  // A car's upgrade levels (1 ... 10).
  struct CarLevels {
    int acceleration = 0;
    int maxSpeed = 0;
    int resistance = 0;
    int nitroSpeed = 0;
  };

  virtual ~RunLink() = default;

  // ---- the run controller ----
  // The run state is Racing (steering is dropped otherwise).
  virtual bool IsRacing() const;
  // The countdown is running.
  virtual bool GameplayStarted() const;
  virtual bool IsInWrongDirection(int trafficLane) const;
  // Seconds of pass-through after a nitro or a special car.
  virtual float CollisionProtectionTime() const;
  virtual void AddRunHit();
  virtual void AddRunBackwash();
  // A hit the shield took.
  virtual void AddShieldHit() {}
  virtual void SetRunScore(int score);
  // The countdown back to its last refill (the fly bonus).
  virtual void RefillCountdown() {}
  // The display's nitro button: a nitro charge is fired when one is left.
  virtual void FireNitroBooster() {}
  // The run controller's first draft-trail effect, whose name the trails
  // under a car's rear nodes start with; null without one.
  virtual engine::ParticleSystem* BackwashFxEntry() const { return nullptr; }
  // The run controller's object (it receives "ActivateNitro",
  // "EndExtendGameplay" and "BackToDefaultCar"); null without one.
  virtual engine::GameObject* RunControllerObject() const;

  // ---- the progress store ----
  // The car's levels, levels below 1 repaired to 1 in the store first;
  // false when the store has no record of the car.
  virtual bool ReadCarLevels(CarId car, CarLevels& out);
  // The car's resistance level as the store has it now, 0 without a record.
  virtual int ResistanceLevel(CarId car);
  virtual bool AltBackwashActive() const;
  // The distance of a finished run, in shown metres (the best is kept).
  virtual void RecordRunMeters(int shownMeters);

  // ---- the in-run display ----
  virtual void IncreaseWrongDirectionMultiplier() {}
  virtual void ResetWrongDirectionMultiplier() {}
  virtual void IncreaseScoreMultiplier() {}
  virtual void ResetScoreMultiplier() {}
  // The highest combo level the display counts to.
  virtual int MaxBackwashMultiplier() const { return 4; }

  // ---- traffic ----
  // Flashes the headlights at the traffic of that lane.
  virtual void ActivateSuperDipper(int /*trafficLane*/) {}

  static RunLink& Current();
  // Puts `link` in place of the game's (null: the game's again).
  static void Override(std::unique_ptr<RunLink> link);
};
