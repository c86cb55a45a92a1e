#pragma once
// Plain log lines on stderr. Levels filter; nothing in the game branches on a log.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

enum class LogLevel { debug = 0, info = 1, warn = 2, error = 3, off = 4 };

// The longest line the game prints about a problem, in bytes.
constexpr std::size_t max_line_bytes = 200;

void set_log_level(LogLevel level);
LogLevel log_level();
// Each message is one line of at most max_line_bytes (one_line): a longer
// one loses its middle (content and input can
// put anything into a message, a token of a million characters included).
void log(LogLevel level, std::string_view message);

inline void log_debug(std::string_view m) { log(LogLevel::debug, m); }
inline void log_info(std::string_view m) { log(LogLevel::info, m); }
inline void log_warn(std::string_view m) { log(LogLevel::warn, m); }
inline void log_error(std::string_view m) { log(LogLevel::error, m); }

// text as one line of at most max_bytes: line breaks and other control
// characters become spaces, and the middle of a longer text gives way to
// " ... ", cut between UTF-8 characters.
std::string one_line(std::string_view text, std::size_t max_bytes = max_line_bytes);

}  // namespace platform
