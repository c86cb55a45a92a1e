// The showroom's lighting as players get it: open hours and after hours,
// cycled by the lighting button of the garage's settings panel, with the
// cars' lamps lit after hours and the choice kept for the next visit.
#include <gtest/gtest.h>

#include <string>

#include "garage/Garage_Fixture.h"
#include "lighting/LightingSwitcher.h"
#include "persistence/Save_Manager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/RenderSettings.h"
#include "platform/store/PreferenceStore.h"

namespace {

class Garage_Lighting : public garage_test::Garage_Fixture {
 protected:
  LightingSwitcher& switcher() {
    return platform::require(engine.scene().find_component<LightingSwitcher>(), "lighting switcher");
  }
  platform::RenderSettings& render() { return platform::RenderSettings::of(engine.scene()); }
  float ambient() { return render().ambient_color.r + render().ambient_color.g + render().ambient_color.b; }
  bool shown(const char* group) {
    return platform::require(engine.scene().find_path(std::string("/Lighting/") + group), group).active_self();
  }
};

}  // namespace

TEST_F(Garage_Lighting, TheSettingsButtonSwitchesTheShowroomAfterHoursAndTheNextVisitOpensSo) {
  open();
  ASSERT_EQ(switcher().treatments.size(), 2u);
  EXPECT_EQ(switcher().currentIndex, 0) << "a first visit is in open hours";
  EXPECT_TRUE(shown("Showroom"));
  EXPECT_FALSE(shown("After_Hours"));
  EXPECT_FALSE(render().lamps_lit);
  const float open_hours_ambient = ambient();
  const auto open_hours_sky = render().skybox;

  tap("Settings_Button");
  tap("Lighting_Button");
  EXPECT_EQ(switcher().currentIndex, 1);
  EXPECT_FALSE(shown("Showroom"));
  EXPECT_TRUE(shown("After_Hours"));
  EXPECT_TRUE(render().lamps_lit) << "the cars' lamps glow after hours";
  EXPECT_LT(ambient(), open_hours_ambient * 0.5f);
  EXPECT_NE(render().skybox, open_hours_sky);
  EXPECT_EQ(engine.store().get_int(Save_Keys::Lighting_Index("Garage")), 1);
  EXPECT_EQ(Save_Keys::Lighting_Index("Garage"), "Lighting_Index_Garage");

  open();
  EXPECT_EQ(switcher().currentIndex, 1) << "the next visit opens after hours";
  EXPECT_TRUE(render().lamps_lit);
  tap("Settings_Button");
  tap("Lighting_Button");
  EXPECT_EQ(switcher().currentIndex, 0) << "and back to open hours";
  EXPECT_TRUE(shown("Showroom"));
  EXPECT_FALSE(render().lamps_lit);
  EXPECT_EQ(render().skybox, open_hours_sky);
}
