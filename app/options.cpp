/*
 * Reads the command line into GameOptions in one pass from left to right, and stops at the first
 * bad argument with the reason in error and no options returned. Options that take a value fetch
 * it through the value lambda, which moves the loop past it. When an option is repeated, the later
 * value replaces the earlier one. MissionLevelChoice is a separate, later step for autoplay runs:
 * it fills in defaults and checks mode and level against limits the parser does not apply.
 */
#include "app/options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "common/constant.h"

namespace {

// A week of simulated time: more than any soak or autopilot run needs.
constexpr double kMaxSeconds = 7 * 24 * 3600.0;

// The number has to fill the whole text: "12x" is refused because reading stops at the x. An empty
// text, a leading space or plus sign and a value too large for T are refused as well.
template <class T>
bool ReadNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

}  // namespace

std::string UsageText() {
  return "usage: game [--headless] [--frames N] [--seed N] [--scene NAME] [--screenshot FILE]\n"
         "            [--width W] [--height H] [--data DIR] [--settings FILE]\n"
         "            [--autoplay WHAT [--mode M] [--level L] [--world W] [--seconds S] [--into-fail-zone]]\n"
         "            [--bench career|endless|start] [--quality auto|low|medium|high]\n";
}

std::optional<GameOptions> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  GameOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Gives the next argument, or null with error set when the option is the last one. The
    // argument is taken as it stands, so the -1 in "--level -1" arrives here as a value and is not
    // looked up as an option. The reference a still names the option after i has moved, which the
    // messages below rely on.
    auto value = [&](const char* what) -> const std::string* {
      if (i + 1 >= args.size()) {
        error = a + " needs " + what;
        return nullptr;
      }
      return &args[++i];
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--verbose" || a == "-v") {
      o.verbose = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--frames") {
      const std::string* v = value("a number of frames");
      int n = 0;
      if (v == nullptr) return std::nullopt;
      // Zero is accepted and differs from leaving the option out, which keeps o.frames empty.
      if (!ReadNumber(*v, n) || n < 0) {
        error = "--frames needs a number of frames, not '" + *v + "'";
        return std::nullopt;
      }
      o.frames = n;
    } else if (a == "--seed") {
      const std::string* v = value("a number");
      uint64_t n = 0;
      if (v == nullptr) return std::nullopt;
      // The type is unsigned, so from_chars does not accept a minus sign and "-1" is refused
      // instead of wrapping round to a huge seed.
      if (!ReadNumber(*v, n)) {
        error = "--seed needs a whole number, not '" + *v + "'";
        return std::nullopt;
      }
      o.seed = n;
    } else if (a == "--width" || a == "--height") {
      const std::string* v = value("a size in pixels");
      int n = 0;
      if (v == nullptr) return std::nullopt;
      // Both ends are allowed: 64 and 8192 pass, 63 and 8193 do not.
      if (!ReadNumber(*v, n) || n < 64 || n > 8192) {
        error = a + " needs a size between 64 and 8192 pixels, not '" + *v + "'";
        return std::nullopt;
      }
      (a == "--width" ? o.width : o.height) = n;
    } else if (a == "--scene" || a == "--screenshot" || a == "--data" || a == "--settings" || a == "--log") {
      const std::string* v = value("a value");
      if (v == nullptr) return std::nullopt;
      // An empty name is a slip of the shell (an unset variable): for
      // --settings it would quietly mean the player's own store.
      if (v->empty()) {
        error = a + (a == "--scene" ? " needs a scene name" : a == "--data" ? " needs a folder" : " needs a file name") +
                ", not an empty text";
        return std::nullopt;
      }
      if (a == "--scene") o.scene = *v;
      if (a == "--screenshot") o.screenshot = *v;
      if (a == "--data") o.dataDir = *v;
      if (a == "--settings") o.settingsPath = *v;
      if (a == "--log") o.logPath = *v;
    } else if (a == "--into-fail-zone") {
      o.intoFailZone = true;
    } else if (a == "--autoplay") {
      const std::string* v = value("what to play");
      if (v == nullptr) return std::nullopt;
      // Stored unchecked: a wrong name is not noticed during parsing. The same goes for --bench.
      o.autoplay = *v;
    } else if (a == "--bench") {
      const std::string* v = value("what to measure");
      if (v == nullptr) return std::nullopt;
      o.bench = *v;
    } else if (a == "--quality") {
      const std::string* v = value("auto, low, medium or high");
      if (v == nullptr) return std::nullopt;
      static const char* const kNames[] = {"auto", "low", "medium", "high"};
      const auto* found = std::find(std::begin(kNames), std::end(kNames), *v);
      if (found == std::end(kNames)) {
        error = "--quality needs auto, low, medium or high, not '" + *v + "'";
        return std::nullopt;
      }
      // The position in kNames is the stored quality: auto 0, low 1, medium 2, high 3. Reordering
      // the list would change what the numbers mean to the code that receives them.
      o.quality = static_cast<int>(found - std::begin(kNames));
    } else if (a == "--mode" || a == "--level") {
      const std::string* v = value("a number");
      int n = 0;
      if (v == nullptr) return std::nullopt;
      // Any whole number that fits an int passes, even a negative one; the range is left to
      // MissionLevelChoice.
      if (!ReadNumber(*v, n)) {
        error = a + " needs a whole number, not '" + *v + "'";
        return std::nullopt;
      }
      (a == "--mode" ? o.mode : o.level) = n;
    } else if (a == "--world") {
      const std::string* v = value("a world number");
      int n = 0;
      if (v == nullptr) return std::nullopt;
      if (!ReadNumber(*v, n) || n < 0) {
        error = "--world needs a world number (0, 1, 2, ...), not '" + *v + "'";
        return std::nullopt;
      }
      o.world = n;
    } else if (a == "--record" || a == "--replay") {
      const std::string* v = value("a file name");
      if (v == nullptr) return std::nullopt;
      // An empty name is refused here, so an empty o.record or o.replay can stand for an option
      // that was not given.
      if (v->empty()) {
        error = a + " needs a file name, not an empty text";
        return std::nullopt;
      }
      (a == "--record" ? o.record : o.replay) = *v;
    } else if (a == "--soak") {
      const std::string* v = value("a number of seconds");
      double n = 0;
      if (v == nullptr) return std::nullopt;
      if (!ReadNumber(*v, n) || !std::isfinite(n) || !(n > 0) || n > kMaxSeconds) {
        // The cast to int makes the message say 604800; to_string of the double would add six
        // decimals. The limit itself is still accepted.
        error = "--soak needs a number of seconds above 0 and at most " + std::to_string(static_cast<int>(kMaxSeconds)) +
                ", not '" + *v + "'";
        return std::nullopt;
      }
      o.soak = n;
    } else if (a == "--seconds") {
      const std::string* v = value("a number of seconds");
      double n = 0;
      if (v == nullptr) return std::nullopt;
      // "inf" and "nan" read as numbers; neither is a length of time.
      if (!ReadNumber(*v, n) || !std::isfinite(n) || !(n > 0) || n > kMaxSeconds) {
        error = "--seconds needs a number of seconds above 0 and at most " + std::to_string(static_cast<int>(kMaxSeconds)) +
                ", not '" + *v + "'";
        return std::nullopt;
      }
      o.seconds = n;
    } else {
      error = "unknown option '" + a + "'";
      return std::nullopt;
    }
  }
  return o;
}

// Gives the mode and level for an autoplay run, 1 for whichever was not set. Both outputs are
// written before the check, so they are changed even when it returns false. The caller passes
// what, its own autoplay name, for the message on stderr.
bool MissionLevelChoice(const GameOptions& options, const char* what, int& mode, int& level) {
  mode = options.mode.value_or(1);
  level = options.level.value_or(1);
  // Mode 4 lies inside the range but is refused, so the accepted modes are 1, 2, 3 and 5.
  if (mode < 1 || mode > 5 || mode == 4 || level < 1 || level > constant::totallevel) {
    std::fprintf(stderr, "game: --autoplay %s needs --mode 1, 2, 3 or 5 and --level 1 to %d\n", what,
                 constant::totallevel);
    return false;
  }
  return true;
}
