#include "platform/core/Fields.h"

#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

namespace platform::detail {

namespace {

// A JSON number as a whole number in [min, max]: a Fault when it does not
// fit (a fraction is cut off), so no conversion ever overflows.
template <class I>
I whole_in_range(const nlohmann::json& j, I min, I max) {
  if (j.is_number_unsigned()) {
    const auto u = j.get<std::uint64_t>();
    if (std::cmp_less(u, min) || std::cmp_greater(u, max)) throw Fault("integer out of range");
    return static_cast<I>(u);
  }
  if (j.is_number_integer()) {
    const auto i = j.get<std::int64_t>();
    if (std::cmp_less(i, min) || std::cmp_greater(i, max)) throw Fault("integer out of range");
    return static_cast<I>(i);
  }
  const double d = j.get<double>();
  // The bounds of the field types are powers of two (less one), exact as
  // doubles once one is added; NaN fails both.
  if (!(d >= static_cast<double>(min) && d < static_cast<double>(max) + 1.0)) throw Fault("integer out of range");
  return static_cast<I>(d);
}

void require_whole(const nlohmann::json& j, bool integer_only) {
  if (integer_only ? !j.is_number_integer() : !j.is_number()) throw_field_type("integer", j);
}

}  // namespace

bool is_null(const nlohmann::json& j) { return j.is_null(); }

bool read_bool(const nlohmann::json& j) {
  if (j.is_boolean()) return j.get<bool>();
  if (j.is_number_integer()) return j.get<long long>() != 0;
  throw_field_type("bool", j);
}

std::int64_t read_signed(const nlohmann::json& j, std::int64_t min, std::int64_t max, bool integer_only) {
  require_whole(j, integer_only);
  return whole_in_range<std::int64_t>(j, min, max);
}

std::uint64_t read_unsigned(const nlohmann::json& j, std::uint64_t max, bool integer_only) {
  require_whole(j, integer_only);
  return whole_in_range<std::uint64_t>(j, 0, max);
}

double read_real(const nlohmann::json& j, double max_abs) {
  if (!j.is_number()) throw_field_type("number", j);
  const double d = j.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > max_abs) throw Fault("number out of range");
  return d;
}

std::string read_string(const nlohmann::json& j, const char* expected) {
  if (!j.is_string()) throw_field_type(expected, j);
  return j.get<std::string>();
}

void read_floats(const nlohmann::json& j, float* out, int n) {
  if (!j.is_array()) throw_field_type("number array", j);
  // A number too many is as wrong as one too few: [x, y, z, w] as a
  // position is a mistake of the author, not a position.
  if (const int size = static_cast<int>(j.size()); size < (n == 4 ? 3 : n) || size > n)
    throw Fault(std::string(n == 4 ? "expected 3 or 4" : n == 3 ? "expected 3" : "expected 2") + " numbers, found " +
                std::to_string(size));
  for (int i = 0; i < n; ++i) {
    if (i < static_cast<int>(j.size()))
      out[i] = static_cast<float>(read_real(j[static_cast<std::size_t>(i)], std::numeric_limits<float>::max()));
    else
      out[i] = 1.0f;  // a colour given as [r, g, b] is opaque
  }
}

std::size_t read_array_size(const nlohmann::json& j) {
  if (!j.is_array()) throw_field_type("array", j);
  return j.size();
}

const nlohmann::json& element(const nlohmann::json& j, std::size_t i) { return j[i]; }

void require_object(const nlohmann::json& j) {
  if (!j.is_object()) throw_field_type("object", j);
}

const nlohmann::json* member(const nlohmann::json& j, const std::string& key) {
  const auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}

std::shared_ptr<const nlohmann::json> keep(const nlohmann::json& j) { return std::make_shared<const nlohmann::json>(j); }

}  // namespace platform::detail
