// The driving scene's lighting as players get it: a day, a golden evening
// and a night, cycled by the pause menu's lighting button, with the lamps
// lit only at night and the choice kept for the next drive.
#include <gtest/gtest.h>

#include <string>

#include "lighting/LightingSwitcher.h"
#include "persistence/Save_Manager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Button.h"

namespace {

struct Map_Lighting {
  platform::Engine engine{platform::EngineConfig{CURBSIDE_SOURCE_DIR "/content", 2}};

  explicit Map_Lighting(std::optional<int> forced = {}) {
    engine.store().set_int(Save_Keys::is_Tutorial_played_new, 1);
    engine.launch_options().lighting = forced;
    open();
  }
  void open() {
    EXPECT_TRUE(engine.load_scene_now("Map"));
    for (int i = 0; i < 3; ++i) engine.step(1.0f / 60.0f);
  }
  LightingSwitcher& switcher() {
    return platform::require(engine.scene().find_component<LightingSwitcher>(), "lighting switcher");
  }
  platform::RenderSettings& render() { return platform::RenderSettings::of(engine.scene()); }
  // How high the sun stands: 1 overhead, 0 on the horizon.
  float sun_height() { return -platform::require(render().sun_light(), "sun").direction().y; }
  void press_lighting_button() {
    auto* o = engine.scene().find_path("/VexaCanvas/Settings_Panel/Panel/General_Page/Lighting_Button");
    platform::require(o ? o->get_component<platform::Button>() : nullptr, "Lighting_Button").press();
  }
};

}  // namespace

TEST(Map_Lighting, TheButtonCyclesDayEveningAndNightAndTheChoiceOpensTheNextDrive) {
  Map_Lighting m;
  // The rest of the test relies on exactly three treatments: two presses must reach the last one
  // and a third must wrap.
  ASSERT_EQ(m.switcher().treatments.size(), 3u);
  EXPECT_EQ(m.switcher().currentIndex, 0) << "a first drive is by day";
  EXPECT_FALSE(m.render().lamps_lit);
  const float day_sun = m.sun_height();
  // The sum of the three channels serves as brightness; it is kept from the day so that the night
  // can be required to fall below half of it.
  const float day_ambient = m.render().ambient_color.r + m.render().ambient_color.g + m.render().ambient_color.b;

  m.press_lighting_button();
  EXPECT_EQ(m.switcher().currentIndex, 1);
  EXPECT_LT(m.sun_height(), day_sun * 0.5f) << "the evening sun stands low and throws long shadows";
  EXPECT_FALSE(m.render().lamps_lit);

  m.press_lighting_button();
  EXPECT_EQ(m.switcher().currentIndex, 2);
  EXPECT_TRUE(m.render().lamps_lit) << "street and car lights shine at night";
  EXPECT_LT(m.render().ambient_color.r + m.render().ambient_color.g + m.render().ambient_color.b, day_ambient * 0.5f);
  EXPECT_EQ(m.engine.store().get_int(Save_Keys::Lighting_Index("Map")), 2);

  m.open();
  EXPECT_EQ(m.switcher().currentIndex, 2) << "the next drive opens at night";
  EXPECT_TRUE(m.render().lamps_lit);
  m.press_lighting_button();
  EXPECT_EQ(m.switcher().currentIndex, 0) << "from the night back to the day";
  EXPECT_FALSE(m.render().lamps_lit);
}

TEST(Map_Lighting, LightingTwoOpensTheDriveAtNightWithThePlayersHeadlightsOn) {
  // Forces treatment 2 at launch, so no press is needed to reach the night.
  Map_Lighting m(2);
  EXPECT_EQ(m.switcher().currentIndex, 2);
  auto* car = m.engine.scene().find_with_tag("Player");
  ASSERT_NE(car, nullptr);
  int beams = 0;
  // Counts spot lights that are switched on and that the render settings let shine. A lamp that is
  // enabled but held back by the settings does not count.
  for (auto* l : car->get_components_in_children<platform::Light>())
    if (l->light_kind() == platform::LightKind::spot && l->enabled() && m.render().shines(*l)) ++beams;
  EXPECT_EQ(beams, 1) << "in D the car lights the road ahead, and its reversing lamp is off";
}
