// Lights: the few point and spot lights the renderer shades a view with,
// and lamps, which shine only while their scene's lamps are lit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/EnvironmentLight.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"

using namespace platform;

namespace {

// Sets only kind, range and lamp on the new component and hands back a reference to it, so a test
// can watch the same light change later.
Light& add_light(Scene& s, const std::string& name, const std::string& kind, Vec3 at, float range, bool lamp = false) {
  auto& o = s.create_object(name);
  o.transform().set_local_position(at);
  auto& l = o.add_component<Light>();
  l.kind = kind;
  l.range = range;
  l.lamp = lamp;
  return l;
}

// Keeps the order of the list, so comparing the result checks the sorting as well as which lights
// were picked.
std::vector<std::string> names(const std::vector<Light*>& lights) {
  std::vector<std::string> out;
  for (auto* l : lights) out.push_back(l->object().name());
  return out;
}

}  // namespace

TEST(Light, NearestPicksThePointAndSpotLightsWhoseLightComesClosestToTheEye) {
  Engine engine;
  Scene& s = engine.new_scene();
  // Sits at the eye with a range of 1000, yet no row below expects it: directional lights are not
  // picked.
  add_light(s, "Sun", "directional", {0, 0, 0}, 1000);
  add_light(s, "Far_Lamp", "point", {0, 0, 60}, 10);       // light ends 50 away
  add_light(s, "Headlight", "spot", {0, 0, 12}, 30);       // reaches 18 past the eye
  add_light(s, "Lamp_A", "point", {0, 0, 10}, 8);          // 2 short of the eye
  add_light(s, "Lamp_B", "point", {0, 0, -10}, 8);         // as near as A, behind
  add_light(s, "Tail_Glow", "point", {0, 0, 3}, 2);        // 1 short
  const auto all = Light::all(s);
  struct Case {
    int count;
    float reach;
    std::vector<std::string> want;
  };
  // The sorting key is distance minus range: Headlight 12 - 30 = -18, Tail_Glow 3 - 2 = 1, Lamp_A
  // and Lamp_B 10 - 8 = 2, Far_Lamp 60 - 10 = 50. Plain distance would put Tail_Glow first. The
  // count cuts after sorting, so a count of 2 keeps Headlight and Tail_Glow, not the first two
  // created.
  const Case cases[] = {
      {8, 40, {"Headlight", "Tail_Glow", "Lamp_A", "Lamp_B"}},  // ties keep hierarchy order; the far lamp is out of reach
      {8, 60, {"Headlight", "Tail_Glow", "Lamp_A", "Lamp_B", "Far_Lamp"}},
      {2, 40, {"Headlight", "Tail_Glow"}},
      {0, 40, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    EXPECT_EQ(names(Light::nearest(all, {0, 0, 0}, c.count, c.reach)), c.want);
  }
  EXPECT_EQ(s.find("Headlight")->get_component<Light>()->light_kind(), LightKind::spot);
}

TEST(Light, ALampReachesABoxOnlyWithinItsRangeAndASpotOnlyInsideItsCone) {
  Engine engine;
  Scene& s = engine.new_scene();
  Light& lamp = add_light(s, "Lamp", "point", {0, 5, 0}, 10);
  Light& beam = add_light(s, "Beam", "spot", {0, 1, 0}, 40);  // shines along +z
  beam.spot_angle = 60;
  auto box = [](Vec3 centre, float half) { return Bounds{centre - Vec3(half), centre + Vec3(half)}; };
  struct Case {
    const char* what;
    const Light* light;
    Bounds box;
    bool reaches;
  };
  const Case cases[] = {
      {"a box under the lamp", &lamp, box({0, 0, 0}, 1), true},
      {"a long box whose end comes within range", &lamp, Bounds{{9, 0, -1}, {60, 1, 1}}, true},
      {"a box just past the range", &lamp, box({0, 0, 13}, 1), false},
      {"ahead in the cone", &beam, box({0, 0, 30}, 1), true},
      {"ahead but past the range", &beam, box({0, 0, 45}, 1), false},
      {"beside the beam, outside the cone", &beam, box({25, 0, 10}, 1), false},
      {"a big box across the cone's edge", &beam, box({12, 0, 10}, 5), true},
      {"behind the light", &beam, box({0, 0, -10}, 1), false},
      {"round the light itself", &beam, box({0, 1, 0}, 0.5f), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.light->reaches(c.box), c.reaches);
  }
}

TEST(EnvironmentLight, ShowingAGroupLightsTheSceneItsWayAndHidingItPutsOutOnlyItsLamps) {
  Engine engine;
  Scene& s = engine.new_scene();
  Light& sun = add_light(s, "Sun", "directional", {0, 0, 0}, 0);
  Light& lamp = add_light(s, "Street_Lamp", "point", {0, 5, 0}, 12, true);
  auto group = [&](const char* name, float ambient, float sun_intensity, bool lamps) -> SceneObject& {
    auto& o = s.create_object(name);
    // Switched off before the component is added, so building a group changes nothing yet and the
    // first set_active(true) applies it.
    o.set_active(false);
    auto& e = o.add_component<EnvironmentLight>();
    e.ambient = {ambient, ambient, ambient, 1};
    e.sun_color = {1, 0.5f, 0.25f, 1};
    e.sun_intensity = sun_intensity;
    e.lamps = lamps;
    return o;
  };
  SceneObject& day = group("Day", 0.6f, 1.1f, false);
  SceneObject& night = group("Night", 0.1f, 0.3f, true);
  // A reference to the scene's live settings, so the checks below see each switch without fetching
  // it again.
  RenderSettings& rs = RenderSettings::of(s);
  EXPECT_FALSE(rs.shines(lamp)) << "lamps are out until something lights them";
  EXPECT_TRUE(rs.shines(sun));

  night.set_active(true);
  EXPECT_TRUE(rs.lamps_lit);
  EXPECT_TRUE(rs.shines(lamp));
  EXPECT_FLOAT_EQ(rs.ambient_color.r, 0.1f);
  // The group was never given the sun; showing it changes the scene's own directional light.
  EXPECT_FLOAT_EQ(sun.intensity, 0.3f);
  EXPECT_FLOAT_EQ(sun.color.b, 0.25f);

  night.set_active(false);
  EXPECT_FALSE(rs.lamps_lit);
  EXPECT_FLOAT_EQ(rs.ambient_color.r, 0.1f) << "the light stays until another group sets its own";
  day.set_active(true);
  EXPECT_FLOAT_EQ(rs.ambient_color.r, 0.6f);
  EXPECT_FLOAT_EQ(sun.intensity, 1.1f);
  day.set_active(false);
  EXPECT_FALSE(rs.lamps_lit) << "a group without lamps puts out none";
}
