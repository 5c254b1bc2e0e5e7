/*
 * Passes each log line to stderr, an optional file and the registered sinks, in that order. The
 * level filter and the echo switch act on stderr alone, so the file and the sinks get lines of
 * every level. All settings sit in one shared state without a lock, so calls must not overlap
 * across threads. A capture is a sink with a scope: it registers itself on construction and leaves
 * on destruction.
 */
#include "engine/base/log.h"

#include <cstdio>

namespace engine {
namespace {

struct SinkEntry {
  int id;
  Log::Sink sink;
};

struct LogState {
  std::vector<SinkEntry> sinks;
  int nextId = 1;
  bool echo = true;
  LogLevel stderrLevel = LogLevel::Info;
  std::FILE* file = nullptr;
  std::string filePath;
};

// Built on the first call, so logging already works while other globals are still being
// initialised.
LogState& State() {
  static LogState state;
  return state;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
    case LogLevel::Info: break;
  }
  return "";
}


}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  if (s.echo && level >= s.stderrLevel) {
    // A string_view need not end in a zero byte, so its length is passed as the precision.
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
  }
  if (s.file != nullptr) {
    std::fprintf(s.file, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    std::fflush(s.file);
  }
  // Sinks run inside this loop, so one that adds or removes sinks would invalidate the iteration.
  for (const SinkEntry& e : s.sinks) e.sink(level, text);
}

int Log::AddSink(Sink sink) {
  LogState& s = State();
  s.sinks.push_back({s.nextId, std::move(sink)});
  return s.nextId++;
}

void Log::RemoveSink(int id) {
  auto& sinks = State().sinks;
  std::erase_if(sinks, [id](const SinkEntry& e) { return e.id == id; });
}

void Log::SetEchoToStderr(bool echo) { State().echo = echo; }
void Log::SetStderrLevel(LogLevel least) { State().stderrLevel = least; }
LogLevel Log::stderrLevel() { return State().stderrLevel; }

bool Log::OpenFile(const std::string& path) {
  // The old file goes first, so after a failed open no file is in use and filePath() is empty.
  CloseFile();
  std::FILE* f = std::fopen(path.c_str(), "a");
  if (f == nullptr) return false;
  LogState& s = State();
  s.file = f;
  s.filePath = path;
  return true;
}

void Log::CloseFile() {
  LogState& s = State();
  if (s.file != nullptr) std::fclose(s.file);
  s.file = nullptr;
  s.filePath.clear();
}

const std::string& Log::filePath() { return State().filePath; }

// The echo flag is saved before `quiet` clears it. Nested captures must end in reverse order, or
// the wrong flag is restored.
LogCapture::LogCapture(bool quiet) : restoreEcho_(State().echo) {
  sinkId_ = Log::AddSink([this](LogLevel level, std::string_view text) {
    lines_.push_back({level, std::string(text)});
  });
  if (quiet) Log::SetEchoToStderr(false);
}

LogCapture::~LogCapture() {
  Log::RemoveSink(sinkId_);
  Log::SetEchoToStderr(restoreEcho_);
}

int LogCapture::Count(LogLevel level) const {
  int n = 0;
  for (const Line& l : lines_) n += l.level == level ? 1 : 0;
  return n;
}

bool LogCapture::Contains(LogLevel level, std::string_view needle) const {
  for (const Line& l : lines_) {
    if (l.level == level && l.text.find(needle) != std::string::npos) return true;
  }
  return false;
}

bool LogCapture::Contains(std::string_view needle) const {
  for (const Line& l : lines_) {
    if (l.text.find(needle) != std::string::npos) return true;
  }
  return false;
}

}  // namespace engine
