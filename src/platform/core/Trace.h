#pragma once
// The --trace file: one JSON object per line with "frame", "t" (game time
// since start) and "event", plus the event's own fields. Off unless opened.
//
// Every line is written whole and checked. The first write that fails (a
// full disk, a closed pipe) is logged in one line and ends the trace there:
// what the file holds up to that point is whole lines only, and failed()
// tells the run to end with a non-zero exit code rather than report success.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace platform {

// The value of one field of a trace line: null, a flag, a whole number, a
// number, a text, or a list of whole numbers or of numbers, or any JSON value
// a caller has built. Written as JSON by Trace.cpp, so emitting a line needs
// none of the JSON library.
class TraceValue {
 public:
  TraceValue(std::nullptr_t = nullptr) {}
  TraceValue(bool b) : value_(b) {}
  template <std::signed_integral I>
  TraceValue(I i) : value_(static_cast<std::int64_t>(i)) {}
  template <std::unsigned_integral I>
    requires(!std::same_as<I, bool>)
  TraceValue(I u) : value_(static_cast<std::uint64_t>(u)) {}
  TraceValue(double d) : value_(d) {}
  TraceValue(const char* s) : value_(std::string(s)) {}
  TraceValue(std::string_view s) : value_(std::string(s)) {}
  TraceValue(std::string s) : value_(std::move(s)) {}
  TraceValue(const std::vector<int>& v) : value_(std::vector<std::int64_t>(v.begin(), v.end())) {}
  TraceValue(std::initializer_list<double> v) : value_(std::vector<double>(v)) {}
  explicit TraceValue(const nlohmann::json& j);

  using Value = std::variant<std::monostate, bool, std::int64_t, std::uint64_t, double, std::string,
                             std::vector<std::int64_t>, std::vector<double>, std::shared_ptr<const nlohmann::json>>;
  const Value& value() const { return value_; }

 private:
  Value value_;
};

struct TraceField {
  std::string_view key;
  TraceValue value;
};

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
  // One line: the clock, the event and its fields (a field named like one
  // of the line's own keys replaces it).
  static void emit(const std::string& event, std::initializer_list<TraceField> fields = {});
};

}  // namespace platform
