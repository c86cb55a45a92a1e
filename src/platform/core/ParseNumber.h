#pragma once
// Strict text-to-number conversions for command lines and input scripts:
// the whole text is one decimal number, with nothing before or after it, and
// it fits the type. Everything is checked here, once, so later conversions
// (to float, to int) cannot overflow.
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace platform {

// A finite double: "2.5", "-1e-3", "1e-310" (a denormal is a number); not
// "inf", "nan", "1e400", "0x10", " 5" or "".
inline std::optional<double> parse_finite(std::string_view text) {
  double value = 0.0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// A whole number of type Int, in its range: "42", "-7"; not "4.0", "1e3",
// "+5" or "".
template <class Int>
std::optional<Int> parse_whole(std::string_view text) {
  static_assert(std::is_integral_v<Int>);
  Int value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace platform
