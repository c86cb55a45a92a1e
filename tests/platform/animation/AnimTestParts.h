/*
 * Lets the animation tests observe playback from outside: fired events end up as text lines in one
 * shared log, and animated values land in plain fields. The log outlives a single test, so a test
 * has to clear it before comparing its contents.
 */
#pragma once
// Components for the animation tests: a receiver that logs the animation
// events it gets, and a component with animatable fields.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"

namespace test {

// Being inline, the function shares one static list among all source files that include it.
inline std::vector<std::string>& anim_log() {
  static std::vector<std::string> log;
  return log;
}

class AnimEventProbe : public platform::Component {
 public:
  // Both flags act only in Hit, not in the variants with an argument.
  bool disable_on_hit = false;
  bool destroy_on_hit = false;

  static void fields(platform::FieldList<AnimEventProbe>& f) {
    f.add("disable_on_hit", &AnimEventProbe::disable_on_hit);
    f.add("destroy_on_hit", &AnimEventProbe::destroy_on_hit);
    f.op("Hit", &AnimEventProbe::Hit);
    f.op("Hit_Int", &AnimEventProbe::Hit_Int);
    f.op("Hit_Float", &AnimEventProbe::Hit_Float);
    f.op("Hit_Text", &AnimEventProbe::Hit_Text);
  }

  void Hit();
  void Hit_Int(int v) { note("int:" + std::to_string(v)); }
  // Keeps four characters, so 2.5 becomes "2.500000" and is logged as "float:2.50".
  void Hit_Float(float v) { note("float:" + std::to_string(v).substr(0, 4)); }
  void Hit_Text(const std::string& v) { note("text:" + v); }
  void note(const std::string& what) { anim_log().push_back(object().name() + " " + what); }
};

class Tint : public platform::Component {
 public:
  platform::Color color{1.0f};
  float fill_amount = 1.0f;
  static void fields(platform::FieldList<Tint>& f) {
    f.add("color", &Tint::color);
    f.add("fill_amount", &Tint::fill_amount);
  }
};

}  // namespace test
