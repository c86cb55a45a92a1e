#pragma once
// Strict text-to-number conversions for command lines and input scripts:
// the whole text is one decimal number, with nothing before or after it, and
// it fits the type. Everything is checked here, once, so later conversions
// (to float, to int) cannot overflow.
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace platform {

// A finite double: "2.5", "-1e-3", "1e-310" (a denormal is a number); not
// "inf", "nan", "1e400", "0x10", " 5" or "".
inline std::optional<double> parse_finite(std::string_view text) {
  double value = 0.0;
#if defined(__cpp_lib_to_chars)
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
#else
  // Standard libraries without a floating-point from_chars (the browser
  // build's): strtod, refusing what from_chars would refuse (a leading "+"
  // or space, hexadecimal, a number out of range).
  const std::string_view digits = text.substr(!text.empty() && text[0] == '-' ? 1 : 0);
  if (digits.empty() || digits[0] == '+' || digits[0] == '-' || std::isspace(static_cast<unsigned char>(digits[0])) ||
      (digits.size() > 1 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')))
    return std::nullopt;
  const std::string copy(text);
  char* end = nullptr;
  errno = 0;
  value = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size() || !std::isfinite(value)) return std::nullopt;
  // ERANGE also marks a denormal result, which is a number; an underflow to
  // zero of a text that is not zero is not.
  if (errno == ERANGE && (value == 0.0 || std::fabs(value) == HUGE_VAL)) return std::nullopt;
#endif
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
