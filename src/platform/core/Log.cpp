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

bool continues_character(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

void set_log_level(LogLevel level) { g_level = level; }
LogLevel log_level() { return g_level; }

std::string one_line(std::string_view text, std::size_t max_bytes) {
  constexpr std::string_view gap = " ... ";
  std::string out;
  if (text.size() <= max_bytes) {
    out.assign(text);
  } else if (max_bytes < 3 * gap.size()) {
    std::size_t end = max_bytes;
    while (end > 0 && continues_character(text[end])) --end;
    out.assign(text.substr(0, end));
  } else {
    // The start says what went wrong, the end often where (a file name).
    std::size_t head = (max_bytes - gap.size()) * 2 / 3;
    std::size_t tail = text.size() - (max_bytes - gap.size() - head);
    while (head > 0 && continues_character(text[head])) --head;
    while (tail < text.size() && continues_character(text[tail])) ++tail;
    out.assign(text.substr(0, head));
    out += gap;
    out += text.substr(tail);
  }
  // A line break or a terminal's control code in a message would make
  // another line, or a mess of the terminal.
  for (char& c : out) {
    const auto u = static_cast<unsigned char>(c);
    if ((u < 0x20 && c != '\t') || u == 0x7F) c = ' ';
  }
  return out;
}

void log(LogLevel level, std::string_view message) {
  if (level < g_level || level == LogLevel::off) return;
  const std::string prefix = std::string("[") + level_name(level) + "] ";
  const std::string line = one_line(message, max_line_bytes - prefix.size());
  std::fprintf(stderr, "%s%s\n", prefix.c_str(), line.c_str());
}

}  // namespace platform
