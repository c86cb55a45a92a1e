// The driving scene's graphics quality as players get it: the settings
// panel's button cycles automatic, low, medium and high, the choice is kept
// under its one key, and the scene's render settings follow it at once and
// in the next drive.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "persistence/Save_Manager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

using platform::QualityChoice;

namespace {

struct Map_Quality {
  platform::Engine engine{platform::EngineConfig{CURBSIDE_SOURCE_DIR "/content", 2}};

  explicit Map_Quality(std::optional<int> stored = {}) {
    engine.store().set_int(Save_Keys::is_Tutorial_played_new, 1);
    if (stored) engine.store().set_int(Save_Keys::Graphics_Quality, *stored);
    open();
  }
  void open() {
    EXPECT_TRUE(engine.load_scene_now("Map"));
    for (int i = 0; i < 3; ++i) engine.step(1.0f / 60.0f);
  }
  std::optional<QualityChoice> applied() { return platform::RenderSettings::of(engine.scene()).quality; }
  const std::string& caption() {
    const std::string path = "/VexaCanvas/Settings_Panel/Panel/General_Page/Quality_Button/Caption";
    auto* o = engine.scene().find_path(path);
    return platform::require(o ? o->get_component<platform::Text>() : nullptr, path).text;
  }
  void press() {
    auto* o = engine.scene().find_path("/VexaCanvas/Settings_Panel/Panel/General_Page/Quality_Button");
    platform::require(o ? o->get_component<platform::Button>() : nullptr, "Quality_Button").press();
  }
};

}  // namespace

TEST(Graphics_Quality_Setting, TheButtonCyclesTheChoicesStoresThemAndTheNextDriveOpensInTheLastOne) {
  Map_Quality map;
  EXPECT_FALSE(map.engine.store().has(Save_Keys::Graphics_Quality));
  EXPECT_EQ(map.applied(), QualityChoice::automatic) << "a save without the key is automatic";
  EXPECT_EQ(map.caption(), "AUTO");
  const struct {
    QualityChoice choice;
    int stored;
    const char* caption;
  } presses[] = {{QualityChoice::low, 0, "LOW"},
                 {QualityChoice::medium, 1, "MEDIUM"},
                 {QualityChoice::high, 2, "HIGH"},
                 {QualityChoice::automatic, -1, "AUTO"},
                 {QualityChoice::low, 0, "LOW"}};
  for (const auto& p : presses) {
    SCOPED_TRACE(p.caption);
    map.press();
    EXPECT_EQ(map.applied(), p.choice) << "applied at once";
    EXPECT_EQ(map.engine.store().get_int(Save_Keys::Graphics_Quality, 99), p.stored);
    EXPECT_EQ(map.caption(), p.caption);
  }
  map.open();
  EXPECT_EQ(map.applied(), QualityChoice::low);
  EXPECT_EQ(map.caption(), "LOW");
}

TEST(Graphics_Quality_Setting, AStoredValueOutOfRangeOpensAutomatic) {
  for (int stored : {2, 7, -5}) {
    SCOPED_TRACE(stored);
    Map_Quality map(stored);
    EXPECT_EQ(map.applied(), stored == 2 ? QualityChoice::high : QualityChoice::automatic);
  }
}
