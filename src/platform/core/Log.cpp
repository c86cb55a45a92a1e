/*
 * Drops messages below one process-wide level and writes the others to stderr.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace platform {
namespace {
LogLevel g_level = LogLevel::info;
const char* level_name(LogLevel l) {
  switch (l) {
    case LogLevel::debug: return "debug";
    case LogLevel::info: return "info";
    case LogLevel::warn: return "warn";
    case LogLevel::error: return "error";
    case LogLevel::off: return "off";
  }
  return "?";
}
}  // namespace

void set_log_level(LogLevel level) { g_level = level; }
LogLevel log_level() { return g_level; }

void log(LogLevel level, std::string_view message) {
  // With the level at off, the first test stops all real levels; the second stops a message itself
  // sent as off.
  if (level < g_level || level == LogLevel::off) return;
  // The explicit length is needed because a string_view need not end in a null.
  std::fprintf(stderr, "[%s] %.*s\n", level_name(level), static_cast<int>(message.size()), message.data());
}

}  // namespace platform
