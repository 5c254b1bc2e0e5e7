#pragma once
// StageLink: what the road's stage, road-works and checkpoint controllers
// read of the run - the player car's driven distance and position, whether
// the countdown runs, and the in-run display's checkpoint handler. The
// player car and the run controller live above the road library, so the run
// installs its answers here (run/game_traffic_link.cpp) and tests put a
// stand-in in their place.
//
// Without a run (a bare test road) there is no player: nothing advances.

#include <memory>

class StageLink {
public:
  virtual ~StageLink() = default;

  virtual bool HasPlayer() const { return false; }
  // Metres the player car drove in this run.
  virtual float PlayerDistance() const { return 0.0f; }
  // The player car's body z, m along the road.
  virtual float PlayerZ() const { return 0.0f; }
  // The in-run page is showing.
  virtual bool InGamePageActive() const { return false; }
  // The countdown runs or the car coasts to a stop after it.
  virtual bool RunGoingOn() const { return false; }
  virtual bool IsOffgame() const { return true; }
  // The display's checkpoint handler: the car drove through a gate.
  virtual void OnCheckpointEnter() {}

  static StageLink& Current();
  // Puts `link` in place of the current one (null: the stand-in again).
  static void Override(std::unique_ptr<StageLink> link);
};
