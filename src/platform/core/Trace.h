#pragma once
// The --trace file as code writes to it: one JSON object per line with
// "frame", "t" (game time since start) and "event", plus the event's own
// fields. Each engine has its own file (TraceFile.h); these calls reach the
// one of the engine at work (Diagnostics.h), so a call site names no engine.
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
  // TraceFile's calls on the trace of the engine at work.
  static bool open(const std::string& path, std::string& error);
  static bool open(const std::string& path);
  static bool close();
  static bool is_open();
  static bool failed();
  static void emit(const std::string& event, std::initializer_list<TraceField> fields = {});
};

}  // namespace platform
