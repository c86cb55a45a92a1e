#pragma once
// A clip: keyframed curves and timed events, played by an animator's state.
// Clips live inside controllers (AnimationController.h), which are shared
// through the resources cache, so one clip serves every animator that uses
// its controller: a clip holds no playing state of its own.
//
//   {"length": 1.2, "loop": false,
//    "curves": [{"path": "Face", "property": "scale", "keys": [[0, 0, 0, 0], [0.5, 1, 1, 1]]},
//               {"property": "color", "keys": [[0, 1, 1, 1, 0], [0.3, 1, 1, 1, 1]]},
//               {"path": "Face", "property": "active", "keys": [[0, 0], [0.5, 1]]}],
//    "events": [{"time": 1.0, "function": "End_Reach_Center_anim"}]}
//
// A curve animates one property of the animator's object or of the object
// at `path` below it. Each key is [time, values...]. Properties:
//   "position", "rotation" (Euler degrees), "scale"  local transform, 3 values
//   "active"                                        the object's active flag, 1 value (> 0.5 = active)
//   any other name: an authored field of a component on the target, found by
//   name ("color", "fill_amount") or as "Type.field" ("Image.color"); a field
//   of one value takes a number, others an array of the key's values.
// Keys are joined linearly; "interpolation": "step" holds each key until the
// next, "smooth" eases in and out. "active" curves always step.
#include <string>
#include <vector>

#include "platform/core/Fields.h"

namespace platform {

enum class CurveProperty { position, rotation, scale, active, field };

struct AnimationCurve {
  std::string path;
  std::string property;
  std::string interpolation = "linear";  // "linear", "step", "smooth"
  std::vector<std::vector<float>> keys;  // [time, values...], by time

  static void fields(FieldList<AnimationCurve>& f) {
    f.add("path", &AnimationCurve::path);
    f.add("property", &AnimationCurve::property);
    f.add("interpolation", &AnimationCurve::interpolation);
    f.add("keys", &AnimationCurve::keys);
  }

  // Set by prepare().
  CurveProperty kind = CurveProperty::field;
  std::string component_type;  // "Image" of "Image.color"; empty: any component
  std::string field_name;      // "color"
  int width = 0;               // values per key; 0 when the curve is unusable

  // Checks and sorts the keys; a Fault names what is wrong (the curve is
  // then left unusable).
  void prepare();
  float end_time() const { return keys.empty() ? 0.0f : keys.back().front(); }
  // The values at time t (held before the first key and after the last).
  void sample(float t, float* out) const;
};

struct AnimationEvent {
  AnimationEvent() = default;
  AnimationEvent(float at, std::string name) : time(at), function(std::move(name)) {}

  float time = 0.0f;
  std::string function;
  int int_arg = 0;
  float float_arg = 0.0f;
  std::string string_arg;

  static void fields(FieldList<AnimationEvent>& f) {
    f.add("time", &AnimationEvent::time);
    f.add("function", &AnimationEvent::function);
    f.add("int", &AnimationEvent::int_arg);
    f.add("float", &AnimationEvent::float_arg);
    f.add("string", &AnimationEvent::string_arg);
  }

  // What the called operation receives: the string if one is given, else
  // the float if not zero, else the int.
  OpArg argument() const;
  bool same_as(const AnimationEvent& o) const;
};

struct AnimationClip {
  std::string name;
  float length = 0.0f;  // 0: up to the last key of any curve
  bool loop = false;
  std::vector<AnimationCurve> curves;
  std::vector<AnimationEvent> events;  // by time; equal times keep their order

  static void fields(FieldList<AnimationClip>& f) {
    f.add("name", &AnimationClip::name);
    f.add("length", &AnimationClip::length);
    f.add("loop", &AnimationClip::loop);
    f.add("curves", &AnimationClip::curves);
    f.add("events", &AnimationClip::events);
  }

  // Sorts keys and events, checks curves (a bad curve is reported and
  // skipped when playing); called once before a clip first plays.
  void prepare(const std::string& where);
  float duration() const;

  // Adds an event at run time, after any at the same time. An event equal
  // to one the clip already holds (time, function and argument) is not
  // added twice, so code that adds its event each time a scene opens, or
  // once per copy of a template, still gets one call per pass: returns
  // false then.
  bool add_event(const AnimationEvent& e);
  // Removes every event calling `function`; returns how many.
  int remove_events(const std::string& function);
};

}  // namespace platform
