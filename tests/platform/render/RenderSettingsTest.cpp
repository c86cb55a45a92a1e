// Per-scene render settings: read from the scene file, changed at run time.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/TempContent.h"

using namespace platform;

TEST(RenderSettingsFile, ReadsSkyFogAmbientAndSunAndKeepsDefaultsForBadKeys) {
  test::TempContent content;
  content.write("resources/Materials/Sky_Day.json",
                R"({"class": "Material", "name": "Sky_Day", "shader": "skybox", "top_color": [0.1, 0.3, 0.9, 1]})");
  content.write("scenes/Map.json", R"({
      "render": {"skybox": "Materials/Sky_Day", "ambient": [0.5, 0.5, 0.6],
                 "fog": {"mode": 3, "color": [0.7, 0.8, 0.9, 1], "density": 0.02, "end": "far"},
                 "sun": "/Lighting/Sun", "lamps": true, "depth_prepass": true},
      "objects": [{"name": "Lighting", "children": [
          {"name": "Bright", "components": [{"type": "Light", "intensity": 3}]},
          {"name": "Sun", "components": [{"type": "Light", "intensity": 1, "shadows": true}]}]}]})");
  content.write("scenes/Bad.json", R"({"render": {"fog": {"enabled": false, "mode": "purple"}, "skybox": 7}})");
  Engine engine(content.config());
  ASSERT_TRUE(engine.load_scene_now("Map"));
  auto& rs = RenderSettings::of(engine.scene());
  ASSERT_TRUE(rs.skybox);
  EXPECT_EQ(rs.skybox->shader_kind(), ShaderKind::skybox);
  EXPECT_TRUE(rs.fog) << "a fog entry turns fog on";
  EXPECT_EQ(rs.fog_mode, FogMode::exponential_squared);
  EXPECT_FLOAT_EQ(rs.fog_density, 0.02f);
  EXPECT_FLOAT_EQ(rs.fog_end, 300.0f) << "a bad value keeps the default";
  EXPECT_FLOAT_EQ(rs.ambient_color.b, 0.6f);
  ASSERT_NE(rs.sun_light(), nullptr);
  EXPECT_EQ(rs.sun_light()->object().name(), "Sun") << "the named sun, not the brightest light";
  EXPECT_TRUE(rs.lamps_lit);
  EXPECT_TRUE(rs.depth_prepass);

  // A lighting switch at run time.
  rs.skybox.reset();
  rs.fog_mode = FogMode::linear;
  rs.sun.reset(engine.scene().find("Bright")->get_component<Light>());
  EXPECT_EQ(RenderSettings::of(engine.scene()).fog_mode, FogMode::linear);
  EXPECT_EQ(rs.sun_light()->object().name(), "Bright");

  ASSERT_TRUE(engine.load_scene_now("Bad"));
  auto& bad = RenderSettings::of(engine.scene());
  EXPECT_FALSE(bad.fog);
  EXPECT_EQ(bad.fog_mode, FogMode::exponential);
  EXPECT_FALSE(bad.skybox);
  EXPECT_EQ(bad.sun_light(), nullptr);
}

TEST(RenderSettingsFog, VisibilityByMode) {
  Engine engine;
  auto& rs = RenderSettings::of(engine.new_scene());
  // The visible share of a thing's own colour: 1 is untouched, 0 is all fog.
  EXPECT_FLOAT_EQ(rs.fog_visibility(1000.0f), 1.0f) << "no fog by default";
  rs.fog = true;
  rs.fog_density = 0.01f;
  rs.fog_start = 100.0f;
  rs.fog_end = 300.0f;
  struct Case {
    FogMode mode;
    float distance, visible;
  };
  // Linear fades from start to end: at 200, (300 - 200) / (300 - 100) = 0.5, held to 1 before the
  // start and 0 past the end. Exponential is exp(-0.01 * 100) = exp(-1); squared is exp(-(0.01 *
  // 200)^2) = exp(-4).
  for (Case c : {Case{FogMode::linear, 50.0f, 1.0f}, Case{FogMode::linear, 200.0f, 0.5f},
                 Case{FogMode::linear, 400.0f, 0.0f}, Case{FogMode::exponential, 100.0f, std::exp(-1.0f)},
                 Case{FogMode::exponential_squared, 200.0f, std::exp(-4.0f)}}) {
    rs.fog_mode = c.mode;
    EXPECT_NEAR(rs.fog_visibility(c.distance), c.visible, 1e-5f) << static_cast<int>(c.mode) << " at " << c.distance;
  }
}
