#pragma once
// The game's log: plain lines, warnings and errors. Every line goes to the
// installed sinks and to stderr; tests install a capture to read them.
//
// A normal game keeps the terminal for errors: it opens a log file (every
// line) and raises the terminal's level to errors; `--verbose` keeps them
// all on the terminal too. Captures always receive every line.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // Sinks are kept in a stack; the returned id removes one again.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  // When false, the default stderr sink is silent (captures still receive).
  static void SetEchoToStderr(bool echo);
  // Lines below this level stay off stderr (Info: all of them).
  static void SetStderrLevel(LogLevel least);
  static LogLevel stderrLevel();

  // Appends every line to this file from now on (replacing an earlier log
  // file); false when it cannot be opened. Lines are flushed as written, so
  // a crash keeps what led to it.
  static bool OpenFile(const std::string& path);
  static void CloseFile();
  static const std::string& filePath();
};

// Collects every log line while alive. Lines still go to stderr unless
// `quiet` is set, which tests use around calls that are expected to complain.
class LogCapture {
public:
  struct Line {
    LogLevel level;
    std::string text;
  };

  explicit LogCapture(bool quiet = true);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& lines() const { return lines_; }
  int Count(LogLevel level) const;
  // True when some line of that level contains `needle`.
  bool Contains(LogLevel level, std::string_view needle) const;
  bool Contains(std::string_view needle) const;
  void Clear() { lines_.clear(); }

private:
  std::vector<Line> lines_;
  int sinkId_;
  bool restoreEcho_;
};

}  // namespace engine
