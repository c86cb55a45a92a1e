/*
 * Prepares keyframed curves, samples them at a given time and keeps a clip's events in time order.
 * AnimationClip::prepare runs each curve's own prepare, which resolves the property, checks and
 * sorts the keys and sets the width. Sampling relies on that order and width, and a width of 0
 * takes a curve out of both sampling and the clip's duration.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Fault.h"

namespace platform {

void AnimationCurve::prepare() {
  // Zeroed first and set again only on the last line, so a Fault anywhere between leaves the curve
  // unusable.
  width = 0;
  component_type.clear();
  field_name.clear();
  struct Builtin {
    const char* name;
    CurveProperty kind;
    int width;
  };
  static constexpr Builtin builtins[] = {{"position", CurveProperty::position, 3},
                                         {"rotation", CurveProperty::rotation, 3},
                                         {"scale", CurveProperty::scale, 3},
                                         {"active", CurveProperty::active, 1}};
  int expected = -1;
  kind = CurveProperty::field;
  for (const auto& b : builtins)
    if (property == b.name) {
      kind = b.kind;
      expected = b.width;
    }
  if (kind == CurveProperty::field) {
    if (property.empty()) throw Fault("curve without a property");
    const auto dot = property.find('.');
    if (dot == std::string::npos) {
      field_name = property;
    } else {
      component_type = property.substr(0, dot);
      field_name = property.substr(dot + 1);
    }
    if (field_name.empty()) throw Fault("curve property \"" + property + "\" names no field");
  }
  if (keys.empty()) throw Fault("curve \"" + property + "\" has no keys");
  // A field curve takes its width from its first key: [0, 1, 1, 1, 0] gives 4. An empty first key
  // gives -1, which the check below rejects.
  const int n = static_cast<int>(keys.front().size()) - 1;
  if (expected < 0) expected = n;
  for (const auto& k : keys)
    if (static_cast<int>(k.size()) - 1 != expected || expected < 1)
      throw Fault("curve \"" + property + "\": every key needs a time and " + std::to_string(std::max(expected, 1)) +
                  " value(s)");
  // Stable, so two keys at the same time keep their written order and can form a jump from one
  // value to the other.
  std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.front() < b.front(); });
  width = expected;
}

// The caller's out must have room for width floats; nothing is written when width is 0.
void AnimationCurve::sample(float t, float* out) const {
  if (width <= 0) return;
  const auto copy = [&](const std::vector<float>& k) {
    for (int i = 0; i < width; ++i) out[i] = k[static_cast<std::size_t>(i) + 1];
  };
  if (t <= keys.front().front()) return copy(keys.front());
  if (t >= keys.back().front()) return copy(keys.back());
  // Finds the first key later than t. The early returns leave t between the first and last key
  // times, so this key and the one before it exist.
  const auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                     [](float v, const std::vector<float>& k) { return v < k.front(); });
  const auto& b = *next;
  const auto& a = *(next - 1);
  const bool step = interpolation == "step" || kind == CurveProperty::active;
  if (step) return copy(a);
  const float span = b.front() - a.front();
  // With keys at 0 and 0.5, t = 0.125 gives u = 0.25, which "smooth" turns into 0.15625.
  float u = span > 0.0f ? (t - a.front()) / span : 1.0f;
  if (interpolation == "smooth") u = u * u * (3.0f - 2.0f * u);
  for (int i = 0; i < width; ++i) {
    const auto j = static_cast<std::size_t>(i) + 1;
    out[i] = a[j] + (b[j] - a[j]) * u;
  }
}

OpArg AnimationEvent::argument() const {
  if (!string_arg.empty()) return string_arg;
  if (float_arg != 0.0f) return float_arg;
  return int_arg;
}

bool AnimationEvent::same_as(const AnimationEvent& o) const {
  return std::abs(time - o.time) < 1e-6f && function == o.function && int_arg == o.int_arg &&
         float_arg == o.float_arg && string_arg == o.string_arg;
}

void AnimationClip::prepare(const std::string& where) {
  for (auto& c : curves) {
    if (!guarded((where + ".curve").c_str(), [&] { c.prepare(); })) c.width = 0;
  }
  std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
}

// A set length wins even over later keys: 1.2 stays 1.2 with a last key at 1.5. Otherwise only
// usable curves count, so before prepare the result is 0, and events never extend it.
float AnimationClip::duration() const {
  if (length > 0.0f) return length;
  float end = 0.0f;
  for (const auto& c : curves)
    if (c.width > 0) end = std::max(end, c.end_time());
  return end;
}

bool AnimationClip::add_event(const AnimationEvent& e) {
  for (const auto& have : events)
    if (have.same_as(e)) return false;
  // The search needs events already sorted by time; inserting at its result keeps them so.
  const auto at = std::upper_bound(events.begin(), events.end(), e.time,
                                   [](float t, const AnimationEvent& x) { return t < x.time; });
  events.insert(at, e);
  return true;
}

int AnimationClip::remove_events(const std::string& function) {
  const auto before = events.size();
  std::erase_if(events, [&](const AnimationEvent& e) { return e.function == function; });
  return static_cast<int>(before - events.size());
}

}  // namespace platform
