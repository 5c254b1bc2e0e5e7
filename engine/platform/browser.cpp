/*
 * Checks a link and, if it passes, hands it to the system's opener as a single argument. OpenUrl
 * asks Problem first, then calls the launcher a test has set, or else Spawn, which starts the
 * process and leaves a detached thread to wait for it. That thread reports only through an atomic
 * counter, read by FailedOpens; the launcher is shared as well and sits behind a mutex.
 */
#include "engine/platform/browser.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <atomic>
#include <mutex>
#include <thread>

#include "engine/base/log.h"

extern char** environ;

namespace engine {

namespace {

constexpr size_t kMaxUrlLength = 8192;
constexpr size_t kMaxQuoted = 200;

std::mutex& LauncherMutex() {
  static std::mutex m;
  return m;
}
std::atomic<int>& FailedCount() {
  static std::atomic<int> count{0};
  return count;
}
Browser::Launcher& TestLauncher() {
  static Browser::Launcher launcher;
  return launcher;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// The link as a log can show it: in quotes, with quotes, backslashes and
// anything outside printable ASCII escaped, and cut short when long.
std::string Quoted(std::string_view url) {
  std::string out = "\"";
  size_t shown = 0;
  for (unsigned char c : url) {
    // The limit counts bytes of the link, not characters written: an escaped byte such as \xE9
    // adds four characters but counts once.
    if (shown == kMaxQuoted) {
      out += "...";
      break;
    }
    ++shown;
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  out += '"';
  return out;
}

// Returns null for a link that may be opened, else a reason worded to follow the colon in
// OpenUrl's warning.
const char* Problem(std::string_view url) {
  if (url.empty()) return "it is empty";
  if (url.size() > kMaxUrlLength) return "it is too long";
  for (unsigned char c : url) {
    // This also stops a zero byte, which strchr below would match as the end of its own string.
    if (c <= 0x20 || c >= 0x7F) return "it holds whitespace, control or non-ASCII characters";
    // Not allowed in a link unless percent-encoded; data that has them is
    // broken or up to something.
    if (std::strchr("\"<>\\^`{|}", c) != nullptr) return "it holds characters a link may not contain";
  }
  size_t scheme = 0;
  if (StartsWithNoCase(url, "https://")) {
    scheme = 8;
  } else if (StartsWithNoCase(url, "http://")) {
    scheme = 7;
  } else {
    return "only http:// and https:// links are opened";
  }
  if (url.size() == scheme || url[scheme] == '/') return "it names no host";
  return nullptr;
}

bool Spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
  if (rc != 0) {
    Log::Warning(std::string("Could not start ") + argv[0] + " to open a link: " + std::strerror(rc));
    return false;
  }
  // The opener usually hands the link to a browser and exits at once, but
  // nothing promises that: wait for it away from the game's thread.
  std::thread([pid] {
    int status = 0;
    pid_t done = 0;
    while ((done = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }
    // If waitpid itself failed, done is -1 and status means nothing, so nothing is counted.
    if (done == pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) FailedCount().fetch_add(1);
  }).detach();
  return true;
}

}  // namespace

const char* Browser::OpenerProgram() {
#if defined(__APPLE__)
  return "open";
#else
  return "xdg-open";
#endif
}

int Browser::FailedOpens() { return FailedCount().load(); }

bool Browser::IsOpenableUrl(std::string_view url) { return Problem(url) == nullptr; }

void Browser::SetLauncherForTesting(Launcher launcher) {
  std::lock_guard<std::mutex> lock(LauncherMutex());
  TestLauncher() = std::move(launcher);
}

bool Browser::OpenUrl(std::string_view url) {
  if (const char* why = Problem(url)) {
    Log::Warning("Not opening link " + Quoted(url) + ": " + why);
    return false;
  }
  const std::vector<std::string> argv{OpenerProgram(), std::string(url)};
  Launcher launcher;
  {
    std::lock_guard<std::mutex> lock(LauncherMutex());
    // Copied under the lock but called after it is released, so a launcher may itself call
    // SetLauncherForTesting without deadlock.
    launcher = TestLauncher();
  }
  if (launcher) return launcher(argv);
  return Spawn(argv);
}

}  // namespace engine
