#pragma once
// Log lines of the road that must not allocate: the chain reports forks and
// cleared branches while a run is in steady state.

#include <cstdarg>
#include <cstdio>
#include <string_view>

#include "engine/base/log.h"

namespace road_log {

inline void Write(engine::LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));
inline void Write(engine::LogLevel level, const char* format, ...) {
  char line[256];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  if (n < 0) return;
  const size_t len = static_cast<size_t>(n) < sizeof line ? static_cast<size_t>(n) : sizeof line - 1;
  engine::Log::Write(level, std::string_view(line, len));
}

}  // namespace road_log
