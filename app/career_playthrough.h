#pragma once
// A career play-through as a player makes it, on one settings file: for each
// mode in turn, from the menu through day, mode, vehicle and level panels to
// level 1, then every level in order. Each level must be open (its button
// tappable) before it is played; the autopilot wins it; Next opens the next
// one (straight away up to level 10, through the menu's level panel after
// that). Each win's pay is checked against the wallet.
//
// `game --headless --autoplay playthrough [--mode M]` runs it (all of modes
// 1, 2 and 3 without --mode), then buys the dearest truck the coins pay for
// in the showroom and wins career level 1 with it; it prints a line per
// level and a JSON summary. Tests run stretches of it in process.

#include <functional>
#include <string>
#include <vector>

#include "app/options.h"

namespace engine {
class Engine;
}

struct PlaythroughLevel {
  int mode = 0, level = 0;
  bool open = false;  // its button could be tapped when its turn came
  bool won = false;
  double seconds = 0.0;  // game time in the level
  float levelTime = 0.0f;
  int paid = 0;          // the win's reward (GamePlayscript::totalcoins)
  int belt = 0;          // the seat-belt check's reward (+100) or fine (-50) on the way
  int wallet = 0;        // "Coins" after the level
  std::string status;    // the autopilot's last word
};

struct PlaythroughReport {
  std::vector<PlaythroughLevel> levels;
  int walletBefore = 0, walletAfter = 0;
  std::string failure;  // empty when every level was open, won in time and paid
  bool ok() const { return failure.empty(); }
};

// A run of one mode's levels, `first` to `last` in order.
struct PlaythroughLeg {
  int mode = 1;
  int first = 1, last = 20;
};

// Plays the legs one after another from the menu; `frame` advances the
// clock one frame and ticks the engine. Stops at the first level that is not
// open, not won in time or not paid.
PlaythroughReport PlayThrough(engine::Engine& engine, const std::function<void()>& frame,
                              const std::vector<PlaythroughLeg>& legs);

// In the menu's showroom: truck `truck` bought with the career's coins (its
// price leaves the wallet, it is owned from then on), then career level 1
// played and won with it. Empty when all went as it should; otherwise why.
std::string BuyAndDrive(engine::Engine& engine, const std::function<void()>& frame, int truck);

int RunCareerPlaythrough(const GameOptions& options);
