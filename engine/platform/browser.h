#pragma once
// Opening a web link in the system browser (store page, privacy policy,
// promotion cards). Links come from data, so they are checked first:
// only http:// and https:// links with a host, made of the characters a
// link may hold (printable ASCII without spaces, quotes, <, >, \, ^, `, {,
// | or }: anything else must be percent-encoded) are opened. Anything else
// (javascript:, file:, data:, an empty link, control characters or
// whitespace) is refused with a warning that quotes it safely.
//
// The opener (xdg-open, looked up on PATH) is started with posix_spawnp and
// the argument vector {"xdg-open", url}: never through a shell, so nothing
// in a link is ever interpreted as a command. The game's thread does not
// wait for it; a detached thread reaps the child so none is left a zombie,
// and counts the openers that failed, so the game can say so.
//
// Tests replace the launcher with SetLauncherForTesting and read the
// argument vector it was given; no browser opens.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Browser {
public:
  // Returns whether the opener was started (not whether a page opened).
  static bool OpenUrl(std::string_view url);
  // The check OpenUrl makes, without opening anything.
  static bool IsOpenableUrl(std::string_view url);

  // Gets the argument vector instead of a process being started; returns
  // what OpenUrl should report. An empty function restores the real one.
  using Launcher = std::function<bool(const std::vector<std::string>& argv)>;
  static void SetLauncherForTesting(Launcher launcher);

  // The program started for links on this system.
  static const char* OpenerProgram();

  // How many started openers have ended in failure so far (a non-zero exit
  // or a signal: xdg-open exits 3 where no browser is installed). Read on
  // the game's thread; counted by the thread that waits for the opener.
  static int FailedOpens();
};

}  // namespace engine
