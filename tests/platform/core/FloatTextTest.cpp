#include "platform/core/FloatText.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::string to_chars_text(float value) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

// The browser build prints floats through the printf twin: every text must
// be the one std::to_chars gives on the desktop, byte for byte.
TEST(FloatText, PrintfTwinWritesWhatToCharsWrites) {
  std::vector<float> values = {0.0f, -0.0f, 0.1f, 0.3f, 2.5f, 1.0f / 3.0f, 100000.0f, 1234567.0f, 123456789.0f,
                               16777217.0f, 1e10f, 1.5e10f, 1e-4f, 1.2345e-4f, 1e-7f, 4194304.5f,
                               std::numeric_limits<float>::max(), std::numeric_limits<float>::min(),
                               std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
  // Powers of two have a lopsided rounding interval (the gap below is half
  // the gap above): the nearest decimal of a length may miss while its
  // neighbour reads back.
  for (int e = -149; e <= 127; ++e) {
    const float p = std::ldexp(1.0f, e);
    values.insert(values.end(), {p, std::nextafter(p, 0.0f), std::nextafter(p, INFINITY)});
  }
  // A spread over every sign, exponent and mantissa.
  for (std::uint64_t bits = 0; bits <= 0xffffffffu; bits += 100003) values.push_back(std::bit_cast<float>(std::uint32_t(bits)));
  int differences = 0;
  for (const float v : values) {
    const std::string expected = to_chars_text(v);
    const std::string got = platform::float_text_from_printf(v);
    if (got != expected && ++differences <= 10)
      ADD_FAILURE() << std::hex << std::bit_cast<std::uint32_t>(v) << ": " << got << " instead of " << expected;
  }
  EXPECT_EQ(differences, 0);
}

// RichText's size tags read floats; the browser build reads them with strtof.
TEST(FloatText, StrtofTwinReadsWhatFromCharsReads) {
  for (const char* text : {"0", "-0", "1.5", "-2.25", "1e3", "2E-2", ".5", "5.", "inf", "-inf", "nan", "1e39", "1e-50", "",
                           "-", "+1", " 1", "1 ", "0x10", "1.5x", "e5", "1e", "--1"}) {
    SCOPED_TRACE(text);
    const std::string_view t(text);
    float by_from_chars = -7.0f;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), by_from_chars);
    const bool from_chars_ok = ec == std::errc() && end == t.data() + t.size();
    float by_strtof = -7.0f;
    const bool strtof_ok = platform::float_from_text_by_strtof(t, by_strtof);
    EXPECT_EQ(strtof_ok, from_chars_ok);
    if (from_chars_ok && strtof_ok) {
      EXPECT_EQ(std::bit_cast<std::uint32_t>(by_strtof), std::bit_cast<std::uint32_t>(by_from_chars));
    }
    if (!strtof_ok) {
      EXPECT_EQ(by_strtof, -7.0f) << "a refused text leaves the value";
    }
  }
}

}  // namespace
