#include "platform/core/FloatText.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// A decimal number: its significant digits without trailing zeros, and the
// power of ten of the first digit, as in scientific notation (1.25e-3 is
// {"125", -3}).
struct Decimal {
  std::string digits;
  int exponent = 0;
};

bool reads_back(const std::string& text, float value) { return std::strtof(text.c_str(), nullptr) == value; }

// The n-digit significand `m` (as a number) at scientific exponent e.
Decimal make_decimal(long long m, int n, int e) {
  std::string digits = std::to_string(m);
  // m may have carried into n + 1 digits (9.99 + 0.01).
  e += static_cast<int>(digits.size()) - n;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  return {digits, e};
}

// "123e-5": what strtof reads most directly.
std::string as_scientific_text(const Decimal& d) {
  return d.digits + "e" + std::to_string(d.exponent - static_cast<int>(d.digits.size()) + 1);
}

// The n-digit decimal nearest to x, as printf's %.*e rounds it: its
// significand as a number and its scientific exponent.
void nearest_decimal(double x, int n, long long& m, int& e) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*e", n - 1, x);  // d[.ddd]e[+-]xx
  const char* e_mark = std::strchr(text, 'e');
  std::string significand;
  for (const char* c = text; c != e_mark; ++c)
    if (*c != '.') significand += *c;
  m = std::atoll(significand.c_str());
  e = std::atoi(e_mark + 1);
}

// The shortest decimal that reads back as `value` (positive, finite, not
// 0); of several, the nearest, and of two as near, the even one. That is
// printf's %.*e at the first length where it reads back, rounding exactly
// and ties to even. Only when it does not read back can a neighbour at the
// same length (there is at most one: the reading-back decimals form an
// interval around the value) still read back: the rounding interval of a
// power of two is lopsided, its gap below half the gap above.
Decimal shortest_decimal(float value) {
  const double exact = static_cast<double>(value);
  long long m = 0;
  int e = 0;
  for (int n = 1; n < 9; ++n) {
    nearest_decimal(exact, n, m, e);
    long long low = 1;
    for (int i = 1; i < n; ++i) low *= 10;
    // Below 10^(n-1) at this exponent the grid is ten times finer.
    const Decimal candidates[] = {make_decimal(m, n, e),
                                  m == low ? make_decimal(low * 10 - 1, n, e - 1) : make_decimal(m - 1, n, e),
                                  make_decimal(m + 1, n, e)};
    for (const Decimal& c : candidates)
      if (reads_back(as_scientific_text(c), value)) return c;
  }
  nearest_decimal(exact, 9, m, e);  // nine digits always read back
  return make_decimal(m, 9, e);
}

std::string scientific(const Decimal& d) {
  std::string out(1, d.digits[0]);
  if (d.digits.size() > 1) out += "." + d.digits.substr(1);
  const int e = std::abs(d.exponent);
  out += d.exponent < 0 ? "e-" : "e+";
  if (e < 10) out += '0';
  out += std::to_string(e);
  return out;
}

// Fixed notation with the fewest characters. With no fraction digits every
// integer text has the same length, and the one nearest the value is the
// value itself: floats that large are whole numbers.
std::string fixed(const Decimal& d, float value) {
  const int k = static_cast<int>(d.digits.size());
  if (d.exponent >= k - 1) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(value));
    return text;
  }
  if (d.exponent >= 0) return d.digits.substr(0, static_cast<std::size_t>(d.exponent + 1)) + "." +
                              d.digits.substr(static_cast<std::size_t>(d.exponent + 1));
  return "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
}

}  // namespace

std::string float_text_from_printf(float value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  const std::string sign = std::signbit(value) ? "-" : "";
  if (std::isinf(value)) return sign + "inf";
  if (value == 0.0f) return sign + "0";
  const float magnitude = std::fabs(value);
  const Decimal d = shortest_decimal(magnitude);
  const std::string f = fixed(d, magnitude);
  const std::string e = scientific(d);
  // The shorter of the two; fixed on a tie.
  return sign + (e.size() < f.size() ? e : f);
}

bool float_from_text_by_strtof(std::string_view text, float& out) {
  // strtof reads more than from_chars: refuse what from_chars would not.
  const std::string_view digits = text.substr(!text.empty() && text[0] == '-' ? 1 : 0);
  if (digits.empty() || digits[0] == '+' || digits[0] == '-' || std::isspace(static_cast<unsigned char>(digits[0])) ||
      (digits.size() > 1 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')))
    return false;
  const std::string copy(text);
  char* end = nullptr;
  errno = 0;
  const float value = std::strtof(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size() || errno == ERANGE) return false;
  out = value;
  return true;
}

bool float_from_text(std::string_view text, float& out) {
#if defined(__cpp_lib_to_chars)
  float value = 0.0f;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  out = value;
  return true;
#else
  return float_from_text_by_strtof(text, out);
#endif
}

std::string float_text(float value) {
#if defined(__cpp_lib_to_chars)
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
#else
  return float_text_from_printf(value);
#endif
}

}  // namespace platform
