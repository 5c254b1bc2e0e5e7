#include "run/endless_autoplay.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "engine/base/log.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "progress/player_data_persistant.h"
#include "math/utils.h"
#include "player/player_dynamics.h"
#include "progress/fuel_man.h"
#include "run/checkpoint_placer.h"
#include "run/endless_run_starter.h"
#include "run/game_play.h"
#include "run/run_hud.h"

namespace {

constexpr const char* kScene = "1-Main";
// How long the autopilot looks at a finished run before racing again.
constexpr double kPauseAfterRun = 1.0;

const char* StateName(GamePlay::GameplayStates s) {
  for (const auto& [value, name] : engine::EnumNames<GamePlay::GameplayStates>::values) {
    if (value == s) return name;
  }
  return "?";
}

PlayerDynamics* Car(engine::Engine& engine) {
  engine::GameObject* o = engine.FindWithTag("Player");
  return o != nullptr ? o->GetComponent<PlayerDynamics>() : nullptr;
}

}  // namespace

// ---- the autopilot ----

int EndlessAutopilot::NextInt(int lo, int hi) {
  // A small generator of its own, so the autopilot's choices depend on its
  // seed only.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 7;
  state_ ^= state_ << 17;
  return lo + static_cast<int>(state_ % static_cast<uint64_t>(hi - lo + 1));
}

void EndlessAutopilot::Drive(engine::Engine& engine) {
  PlayerDynamics* car = Car(engine);
  float steer = 0.0f;
  if (car != nullptr && !car->PlayerIsDead()) {
    if (--framesToDecide_ <= 0) {
      target_ = NextInt(1, 9);
      framesToDecide_ = NextInt(120, 480);
    }
    const int lane = car->CurrentLane();
    steer = lane < target_ ? 1.0f : lane > target_ ? -1.0f : 0.0f;
  }
  if (!run_) run_ = engine.FindObjectOfType<GamePlay>();
  if (!hud_) hud_ = engine.FindObjectOfType<RunHud>();
  GamePlay* run = run_.get();
  RunHud* hud = hud_.get();
  if (steer != held_ && hud != nullptr) {
    // A thumb on the display's steering areas, as on a phone.
    if (held_ < 0.0f) hud->OnLeftPointer(false);
    if (held_ > 0.0f) hud->OnRightPointer(false);
    if (steer < 0.0f) hud->OnLeftPointer(true);
    if (steer > 0.0f) hud->OnRightPointer(true);
    held_ = steer;
  }
  if (run != nullptr && hud != nullptr && run->NitroCounter() > 0 && !run->IsNitroActive() && run->Gameplaystarted()) {
    if (engine::Button* b = hud->nitroButton.get()) b->Press();
  }
}

// ---- playing ----

EndlessAutoplaySummary PlayEndless(engine::Engine& engine, engine::ManualClock& clock,
                                   const EndlessAutoplayOptions& options) {
  EndlessAutoplaySummary s;
  // The store opens on first use; an in-memory one says so, once, before
  // the count starts.
  engine.settings();
  int errors = 0;
  const int sink = engine::Log::AddSink([&errors](engine::LogLevel level, std::string_view) {
    if (level == engine::LogLevel::Error) ++errors;
  });

  const int index = engine.scenes().BuildIndexOf(kScene);
  if (index < 0 || !engine.scenes().LoadNow(index)) {
    engine::Log::RemoveSink(sink);
    s.result = "noRun";
    s.errors = errors + 1;
    return s;
  }
  const uint64_t seed = engine.config().seed;
  EndlessAutopilot pilot(seed);
  // Fuel comes back by the wall clock; here the wall clock is the game's
  // own, so a session plays the same however fast the machine is.
  FuelMan::SetClock([&engine] {
    return FuelMan::TimePoint(std::chrono::hours(24 * 365 * 56)) +
           std::chrono::duration_cast<FuelMan::WallClock::duration>(
               std::chrono::duration<double>(engine.time().realTime));
  });
  GamePlay* run = nullptr;
  EndlessRunStarter* starter = nullptr;
  RunHud* hud = nullptr;
  CheckpointPlacer* checkpoints = nullptr;

  const long frameLimit = static_cast<long>(std::ceil(options.seconds / options.frameSeconds));
  int countedRuns = 0;  // runs whose numbers are in the totals
  double overSince = -1.0;
  for (long frame = 0; frame < frameLimit && !engine.quitRequested(); ++frame) {
    pilot.Drive(engine);
    bool last = false;
    if (options.step) {
      last = !options.step(engine, clock, options.frameSeconds);
    } else {
      clock.Advance(options.frameSeconds);
      engine.Tick();
    }
    ++s.frames;
    s.gameSeconds = static_cast<double>(s.frames) * options.frameSeconds;
    if (last) break;
    if (run == nullptr) {
      run = engine.FindObjectOfType<GamePlay>();
      starter = engine.FindObjectOfType<EndlessRunStarter>();
      hud = engine.FindObjectOfType<RunHud>();
      if (run != nullptr) checkpoints = run->gameObject()->GetComponent<CheckpointPlacer>();
    }
    if (run == nullptr || starter == nullptr || hud == nullptr) continue;
    s.runs = starter->RunsStarted();
    if (starter->Prepared() && s.runs == 0 && !run->IsLoadingLevel() && frame > 600) break;  // never started
    if (!hud->RunOverShown()) {
      overSince = -1.0;
      continue;
    }
    if (countedRuns < s.runs) {
      // A run the countdown ended: its numbers as it left them.
      ++countedRuns;
      ++s.runsEnded;
      s.lastDistance = run->CurrentRunScore();
      s.lastCheckpoints = checkpoints != nullptr ? checkpoints->CheckpointsReached() : 0;
      s.distance += s.lastDistance;
      s.checkpoints += s.lastCheckpoints;
      s.coins += run->CoinsCollected();
      s.result = "timeUp";
      overSince = s.gameSeconds;
    }
    if (overSince >= 0.0 && s.gameSeconds - overSince >= kPauseAfterRun) {
      overSince = -1.0;
      if (engine::Button* again = hud->againButton.get()) again->Press();
      if (starter->RunsStarted() == s.runs) {
        s.result = "noFuel";
        break;
      }
    }
  }

  if (run != nullptr && starter != nullptr) {
    s.runs = starter->RunsStarted();
    s.loaded = s.runs > 0;
    PlayerDynamics* car = Car(engine);
    if (countedRuns < s.runs) {
      // Still racing when the time ran out.
      s.lastDistance = car != nullptr ? std::floor(car->Distance()) : 0.0;
      s.lastCheckpoints = checkpoints != nullptr ? checkpoints->CheckpointsReached() : 0;
      s.distance += s.lastDistance;
      s.checkpoints += s.lastCheckpoints;
      s.coins += run->CoinsCollected();
      s.result = "timeLimit";
    }
    s.state = StateName(run->GameState());
    if (car != nullptr) {
      s.lane = car->CurrentLane();
      s.speedKmh = std::round(static_cast<double>(std::max(0.0f, car->Speed()) * Utils::ToKmh) * 10.0) / 10.0;
      s.carZ = std::round(static_cast<double>(car->transform().position().z) * 1000.0) / 1000.0;
    }
  }
  if (s.result.empty()) s.result = "noRun";
  s.bestMeters = PlayerDataPersistant::Instance()->BestMeters();
  if (FuelMan* fuel = engine.FindObjectOfType<FuelMan>()) s.fuel = fuel->Fuel();
  FuelMan::SetClock(nullptr);
  engine::Log::RemoveSink(sink);
  s.errors = errors;
  return s;
}

std::string EndlessAutoplaySummary::Json(uint64_t seed) const {
  char text[768];
  std::snprintf(text, sizeof text,
                "{\"autoplay\":\"endless\",\"seed\":%llu,\"frames\":%ld,\"seconds\":%.2f,\"runs\":%d,\"runsEnded\":%d,"
                "\"distance\":%.0f,\"checkpoints\":%d,\"coins\":%d,\"result\":\"%s\",\"lastRunDistance\":%.0f,"
                "\"lastRunCheckpoints\":%d,\"bestMeters\":%d,\"fuel\":%d,\"state\":\"%s\",\"lane\":%d,"
                "\"speedKmh\":%.1f,\"carZ\":%.3f,\"errors\":%d}",
                static_cast<unsigned long long>(seed), frames, gameSeconds, runs, runsEnded, distance, checkpoints,
                coins, result.c_str(), lastDistance, lastCheckpoints, bestMeters, fuel, state.c_str(), lane, speedKmh,
                carZ, errors);
  return text;
}

int RunEndlessAutoplay(engine::Engine& engine, engine::ManualClock& clock, const EndlessAutoplayOptions& options) {
  const EndlessAutoplaySummary s = PlayEndless(engine, clock, options);
  std::printf("%s\n", s.Json(engine.config().seed).c_str());
  std::fflush(stdout);
  const bool ranToEnd = s.loaded && (s.result == "timeUp" || s.result == "timeLimit" || s.result == "noFuel");
  return ranToEnd && s.errors == 0 ? 0 : 1;
}
