#pragma once
// The --trace file: one JSON object per line with "frame", "t" (game time
// since start) and "event", plus the event's own fields. Off unless opened.
//
// Every line is written whole and checked. The first write that fails (a
// full disk, a closed pipe) is logged in one line and ends the trace there:
// what the file holds up to that point is whole lines only, and failed()
// tells the run to end with a non-zero exit code rather than report success.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {

class Trace {
 public:
  // Creates or truncates the file. Never waits: a FIFO no one reads from is
  // refused. On failure returns false with the reason in `error`.
  static bool open(const std::string& path, std::string& error);
  // The same, logging the reason.
  static bool open(const std::string& path);
  // Returns false when a write or the close failed since open (failed()).
  static bool close();
  static bool is_open();
  // True when a line could not be written since the last open.
  static bool failed();
  // Called by the engine each frame so every line carries the same clock.
  static void set_clock(std::uint64_t frame, double t);
  static void emit(const std::string& event, nlohmann::json fields = nlohmann::json::object());
};

}  // namespace platform
