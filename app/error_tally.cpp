/*
 * Listens to the log from construction to destruction, counting error lines and keeping the first
 * one's text.
 */
#include "app/error_tally.h"

#include "engine/base/log.h"

ErrorTally::ErrorTally()
    : sink_(engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
        if (level != engine::LogLevel::Error) return;
        if (errors_++ == 0) first_ = std::string(text);
      })) {}

ErrorTally::~ErrorTally() { engine::Log::RemoveSink(sink_); }
