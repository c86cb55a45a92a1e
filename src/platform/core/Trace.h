#pragma once
// The --trace file: one JSON object per line with "frame", "t" (game time
// since start) and "event", plus the event's own fields. Off unless opened.
#include <cstdint>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {

class Trace {
 public:
  static bool open(const std::string& path);
  static void close();
  static bool is_open();
  // Called by the engine each frame so every line carries the same clock.
  static void set_clock(std::uint64_t frame, double t);
  static void emit(const std::string& event, nlohmann::json fields = nlohmann::json::object());
};

}  // namespace platform
