// Opening links: which links are opened, the exact argument vector the
// opener gets, refusals that quote the link safely, and the real start of
// an opener (a stand-in script on PATH) with no shell in between and no
// child left behind.

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/log.h"
#include "engine/platform/browser.h"

namespace {

// Checks engine::Browser in two ways. The first fixture swaps the launcher for a lambda that
// records the argument vector and answers with launchResult, so no program starts and the tests
// compare what would have been run. The second leaves the launcher alone and puts a script named
// xdg-open first on PATH; the script reports through a file in a temporary folder, which the test
// polls. Launcher and PATH are process-wide state, so each fixture puts back the one it changed.
class BrowserTest : public ::testing::Test {
protected:
  void SetUp() override {
    engine::Browser::SetLauncherForTesting([this](const std::vector<std::string>& argv) {
      calls.push_back(argv);
      return launchResult;
    });
  }
  // The lambda holds this fixture's address, so it has to be gone before the fixture is. The null
  // launcher also lets RealOpenerTest reach the real one.
  void TearDown() override { engine::Browser::SetLauncherForTesting(nullptr); }

  std::vector<std::vector<std::string>> calls;
  bool launchResult = true;
};

TEST_F(BrowserTest, HttpAndHttpsLinksGoToTheOpenerAsTheirOwnArgument) {
  const char* links[] = {
      "https://example.com/app?id=42&ref=menu",
      "http://example.com",
      "HTTPS://Example.com/Privacy",
      // Shell metacharacters mean nothing in an argument vector.
      "https://example.com/?q=$(reboot);echo&x='*'",
  };
  for (const char* link : links) {
    SCOPED_TRACE(link);
    calls.clear();
    EXPECT_TRUE(engine::Browser::OpenUrl(link));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (std::vector<std::string>{"xdg-open", link}));
  }
  launchResult = false;  // the opener could not start
  EXPECT_FALSE(engine::Browser::OpenUrl("https://example.com"));
}

TEST_F(BrowserTest, OtherLinksAreRefusedWithTheLinkQuotedSafely) {
  struct Case {
    std::string link;
    std::string quoted;  // as the warning shows it
  };
  // Quotes and backslashes gain a backslash, while control and non-ASCII bytes become \x and two
  // upper-case hex digits: a tab turns into \x09, a newline into \x0A. The link with the NUL needs
  // its length of 20 (18 characters, the NUL and b), or the string would end before the NUL.
  const Case cases[] = {
      {"javascript:alert(1)", "\"javascript:alert(1)\""},
      {"file:///etc/passwd", "\"file:///etc/passwd\""},
      {"data:text/html,<b>hi</b>", "\"data:text/html,<b>hi</b>\""},
      {"http://x y", "\"http://x y\""},
      {"", "\"\""},
      {"https://", "\"https://\""},
      {"https:///path", "\"https:///path\""},
      {"ftp://example.com", "\"ftp://example.com\""},
      {"//example.com", "\"//example.com\""},
      {" https://example.com", "\" https://example.com\""},
      {"https://example.com/\tx", "\"https://example.com/\\x09x\""},
      {"https://example.com/\nLog: injected", "\"https://example.com/\\x0ALog: injected\""},
      {std::string("https://a.example/\0b", 20), "\"https://a.example/\\x00b\""},
      {"https://caf\xC3\xA9.example", "\"https://caf\\xC3\\xA9.example\""},
      {"https://example.com/\"quoted\\", "\"https://example.com/\\\"quoted\\\\\""},
      {"https://example.com/a|b", "\"https://example.com/a|b\""},
      {"https://example.com/{x}", "\"https://example.com/{x}\""},
      {"https://example.com/" + std::string(9000, 'a'), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quoted);
    engine::LogCapture log;
    EXPECT_FALSE(engine::Browser::IsOpenableUrl(c.link));
    EXPECT_FALSE(engine::Browser::OpenUrl(c.link));
    EXPECT_TRUE(calls.empty());
    // One warning for the two calls together, so IsOpenableUrl and OpenUrl must not both log. The
    // ASSERT also keeps lines()[0] from being read when nothing was logged.
    ASSERT_EQ(log.Count(engine::LogLevel::Warning), 1);
    const std::string& line = log.lines()[0].text;
    if (!c.quoted.empty()) {
      EXPECT_NE(line.find(c.quoted), std::string::npos) << line;
    }
    EXPECT_EQ(line.find('\n'), std::string::npos) << "a link must not start a log line of its own";
    EXPECT_LT(line.size(), 400u) << "long links are cut short";
  }
}

// The real launcher, with a stand-in opener first on PATH that writes down
// its arguments.
class RealOpenerTest : public ::testing::Test {
protected:
  void SetUp() override {
    char pattern[] = "/tmp/browser_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    const char* old = std::getenv("PATH");
    oldPath_ = old != nullptr ? old : "";
    out_ = dir_ + "/args.txt";
  }
  void TearDown() override {
    setenv("PATH", oldPath_.c_str(), 1);
    std::remove(out_.c_str());
    std::remove((dir_ + "/xdg-open").c_str());
    std::remove((dir_ + "/pwned").c_str());
    // rmdir removes only an empty folder, so the files go first; removing one that the test never
    // made just fails.
    rmdir(dir_.c_str());
  }
  void InstallOpener() {
    const std::string path = dir_ + "/xdg-open";
    std::ofstream f(path);
    // Line one is the argument count, line two the first argument. Writing to .part and renaming
    // makes out_ appear only once it is complete, so WaitForFile can go by existence alone.
    f << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out_ << ".part'\nmv '" << out_ << ".part' '" << out_
      << "'\n";
    // Closed before it runs: the text must be flushed, and Linux will not execute a file that is
    // open for writing.
    f.close();
    chmod(path.c_str(), 0755);
    // First on PATH; the stand-in itself needs the usual tools.
    setenv("PATH", (dir_ + ":" + oldPath_).c_str(), 1);
  }
  // Children of this process that have exited but were not reaped.
  static int Zombies() {
    int count = 0;
    const std::string self = std::to_string(getpid());
    DIR* proc = opendir("/proc");
    if (proc == nullptr) return 0;
    while (dirent* e = readdir(proc)) {
      std::ifstream stat(std::string("/proc/") + e->d_name + "/stat");
      std::string line;
      if (!std::getline(stat, line)) continue;
      // The name in parentheses may itself hold spaces or ')', so parsing starts after the last
      // one: "12 (a) b) Z 7" gives state Z and parent 7.
      const size_t close = line.rfind(')');
      if (close == std::string::npos) continue;
      std::istringstream rest(line.substr(close + 2));
      std::string state, ppid;
      rest >> state >> ppid;
      if (ppid == self && state == "Z") ++count;
    }
    closedir(proc);
    return count;
  }
  // Polls for the stand-in's output; the opener runs on its own.
  bool WaitForFile(const std::string& path) {
    for (int i = 0; i < 500; ++i) {
      if (access(path.c_str(), F_OK) == 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  std::string dir_, oldPath_, out_;
};

TEST_F(RealOpenerTest, StartsTheOpenerWithOneArgumentAndLeavesNoZombie) {
  InstallOpener();
  // $IFS stands in for a space, which IsOpenableUrl would refuse. Were a shell to read this, the ;
  // would end the command and touch would create pwned; as an argument it stays plain text.
  const std::string link = "https://example.com/?a=1;touch$IFS" + dir_ + "/pwned;&b=$(id)";
  ASSERT_TRUE(engine::Browser::IsOpenableUrl(link));
  ASSERT_TRUE(engine::Browser::OpenUrl(link));
  ASSERT_TRUE(WaitForFile(out_));
  std::ifstream in(out_);
  std::string count, arg;
  std::getline(in, count);
  std::getline(in, arg);
  EXPECT_EQ(count, "1");
  EXPECT_EQ(arg, link);
  EXPECT_NE(access((dir_ + "/pwned").c_str(), F_OK), 0) << "a shell ran the link";
  int zombies = Zombies();
  // Reaping may come a little after the exit, so a count above zero gets up to 5 s to drop.
  for (int i = 0; i < 500 && zombies > 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    zombies = Zombies();
  }
  EXPECT_EQ(zombies, 0);
}

TEST_F(RealOpenerTest, AMissingOpenerIsLoggedAndReported) {
  // InstallOpener is not called and the old PATH is left out, so even a machine with its own
  // xdg-open finds none.
  setenv("PATH", dir_.c_str(), 1);  // an empty folder
  engine::LogCapture log;
  EXPECT_FALSE(engine::Browser::OpenUrl("https://example.com"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "xdg-open"));
}

}  // namespace
