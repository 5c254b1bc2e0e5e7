#pragma once
// The headless endless autopilot: it loads "1-Main" on an engine that has
// the game's services and components (and a manual clock), and plays runs
// back to back for a given span of game time the way a player on a phone
// would, pressing only buttons that are on screen: it collects the daily
// bonus, picks a world on the map (buying the next one when the wallet
// allows, and taking turns between the open ones), plays an owned car in the
// garage, buys a booster when it can spare the coins, starts the run; then a
// thumb on the display's steering areas, the nitro button when there is a
// charge, a pause now and then, a save-me when it has the fuel, and restart
// at the end of a run - until the time is up or the fuel runs out. It ends
// with one JSON line of what happened.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/object.h"

namespace engine {
class Engine;
class ManualClock;
}  // namespace engine
class GamePlay;
class InGameUIPage;
class SpawnManager;

struct EndlessAutoplayOptions {
  double seconds = 120.0;  // game time to play
  double frameSeconds = 1.0 / 60.0;
  // When set, runs each frame's step in place of advancing the clock by
  // frameSeconds and ticking the engine (the bench mode times the step
  // there); returning false ends the play.
  std::function<bool(engine::Engine&, engine::ManualClock&, double frameSeconds)> step;
  // The world every run is driven in; -1: the open worlds take turns.
  int world = -1;
};

struct EndlessAutoplaySummary {
  bool loaded = false;      // the scene loaded and a run started
  long frames = 0;
  double gameSeconds = 0.0;
  int runs = 0;             // runs started
  int runsEnded = 0;        // runs the countdown ended
  double distance = 0.0;    // metres driven, all runs
  int checkpoints = 0;      // checkpoints reached, all runs
  int coins = 0;            // coins collected, all runs
  std::string result;       // of the last run: "timeUp", "timeLimit", "noFuel" or "noRun"
  double lastDistance = 0.0;
  int lastCheckpoints = 0;
  int bestMeters = 0;       // the progress store's best, shown metres
  int fuel = 0;
  std::string state;        // the run state at the end
  int lane = -1;
  double speedKmh = 0.0;
  double carZ = 0.0;
  int errors = 0;           // error lines logged while playing
  int world = -1;           // of the last run
  int worlds = 0;           // different worlds raced in
  int car = -1;             // car entry of the last run
  int missionsDone = 0;
  int boostersUsed = 0;
  int pauses = 0;
  int saveMes = 0;
  // What the road held, all runs.
  int trafficSpawned = 0;
  int bonusesCollected = 0;
  int frontCollisions = 0;  // the player's car against traffic, front or back
  int sideCollisions = 0;
  int carsDestroyed = 0;
  int ambientChanges = 0;
  int roadWorks = 0;
  // The police and the road blocks, and the player's nitro and shield.
  int policeSpawned = 0;
  int policeDestroyed = 0;
  int roadBlocks = 0;
  int roadBlocksHit = 0;
  int nitroUsed = 0;
  int shieldHits = 0;
  // Rubbish piles burst on the road (by any car), and debris the player's
  // car threw driving through them.
  int obstaclesHit = 0;
  int debris = 0;

  std::string Json(uint64_t seed) const;
};

// Steers toward a lane of its choosing, changing its mind now and then.
class EndlessAutopilot {
public:
  explicit EndlessAutopilot(uint64_t seed) : state_(seed * 2654435761ULL + 1) {}
  // Call once per frame, before the engine's frame.
  void Drive(engine::Engine& engine);
  int TargetLane() const { return target_; }

private:
  int NextInt(int lo, int hi);  // [lo, hi]

  uint64_t state_;
  int target_ = 5;
  int framesToDecide_ = 90;
  float held_ = 0.0f;
  int nitroHeldFrames_ = 0;  // frames a nitro charge has been kept for wrecks
  int stuckFrames_ = 0;      // frames the car has stood still while racing
  int escapeLane_ = -1;      // where it steers out to while stuck
  bool escapeLeft_ = false;  // the side it tries first
  engine::Ref<GamePlay> run_;
  engine::Ref<InGameUIPage> hud_;
  engine::Ref<SpawnManager> spawner_;
};

// From the pages to a race, by taps: the daily bonus collected when it is
// offered, world `world` on the map, play in the garage, go on the booster
// page. True once the in-run page is up (within `maxSeconds`).
bool TapIntoRun(engine::Engine& engine, engine::ManualClock& clock, int world, double maxSeconds = 10.0,
                double frameSeconds = 1.0 / 60.0);

EndlessAutoplaySummary PlayEndless(engine::Engine& engine, engine::ManualClock& clock,
                                   const EndlessAutoplayOptions& options);
// Plays, prints the summary line and returns the exit code (0: every run
// started ran to its end or to the time limit without an error line).
int RunEndlessAutoplay(engine::Engine& engine, engine::ManualClock& clock, const EndlessAutoplayOptions& options);
