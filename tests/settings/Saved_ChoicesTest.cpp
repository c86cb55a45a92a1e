// A choice the player makes in a settings panel or with a paint button is on
// the disk as soon as the press is over, in the game's own garage and
// driving scenes: no scene change or exit has to come first, so a game
// killed a moment later keeps it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "persistence/Save_Manager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "support/Json_Files.h"
#include "support/Temp_Folder.h"

namespace {

struct Press {
  std::string button;             // path of the button in the scene
  std::vector<std::string> keys;  // what the press stores
};

// The integer prefs.json holds under key, read from the file itself.
std::optional<int> on_disk(const platform::PreferenceStore& store, const std::string& key) {
  const auto saved = test::json_from_file(store.file_path());
  if (saved.is_discarded()) return std::nullopt;
  const auto values = saved.value("values", nlohmann::json::object());
  const auto value = values.value(key, nlohmann::json::object());
  if (!value.contains("int") || !value["int"].is_number_integer()) return std::nullopt;
  return value["int"].get<int>();
}

// Opens `scene` on a fresh save, presses `opener` to show its settings, then
// presses each button in turn and reads the file after each press.
void expect_every_press_on_disk(const std::string& scene, const char* opener, const std::vector<Press>& presses) {
  test::Temp_Folder folder("curbside-choices");
  platform::Engine engine{platform::EngineConfig{CURBSIDE_SOURCE_DIR "/content"}};
  platform::PreferenceStore& store = engine.store();
  store.open(folder.path() / "save");
  Save_Manager::Set_Save_System(engine);
  store.set_int(Save_Keys::is_Tutorial_played_new, 1);
  store.flush();
  ASSERT_TRUE(engine.load_scene_now(scene));
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) engine.step(1.0f / 60.0f);
  };
  auto press = [&](const std::string& path) {
    auto* o = engine.scene().find_path(path);
    ASSERT_TRUE(o && o->get_component<platform::Button>()) << "no button " << path;
    o->get_component<platform::Button>()->press();
  };
  frames(3);
  press(opener);
  frames(2);
  for (const Press& p : presses) {
    SCOPED_TRACE(p.button);
    std::vector<std::optional<int>> before;
    for (const auto& key : p.keys) before.push_back(on_disk(store, key));
    press(p.button);
    bool changed = false;
    for (std::size_t k = 0; k < p.keys.size(); ++k) {
      const std::string& key = p.keys[k];
      ASSERT_TRUE(store.has(key)) << key;
      EXPECT_EQ(on_disk(store, key), store.get_int(key)) << key;
      changed = changed || on_disk(store, key) != before[k];
    }
    EXPECT_TRUE(changed) << "the press stored nothing new";
    EXPECT_FALSE(store.dirty());
    frames(1);
  }
}

}  // namespace

TEST(Saved_Choices, EveryChoiceInTheGarageReachesTheDiskAtThePress) {
  const std::string panel = "/Main_Canvas/Settings_Panel/Panel/";
  expect_every_press_on_disk(
      "Garage", "/Main_Canvas/Settings_Button",
      {{"/BackGround_Canvas/Paint_Buttons/Paint_2", {"Car_Color_0"}},
       {"/Main_Canvas/Horizontal_Wheel_Button", {Save_Keys::Controller_Left}},
       {panel + "General_Page/MusicButton", {Save_Keys::is_Music_On}},
       {panel + "General_Page/SoundButton", {Save_Keys::is_Volume_On}},
       {panel + "General_Page/GhostButton", {Save_Keys::Ghost_On}},
       {panel + "Controls_Page/LeftArrowButton", {Save_Keys::controller_wheel, Save_Keys::Controller_Left}},
       {panel + "General_Page/Lighting_Button", {Save_Keys::Lighting_Index("Garage")}},
       {panel + "Controls_Page/Haptics_Button", {Save_Keys::Haptics_On}},
       {panel + "Display_Page/Colour_Assist_Button", {Save_Keys::Colour_Assist}},
       {panel + "Display_Page/Text_Size_Button", {Save_Keys::Text_Size}},
       {panel + "Display_Page/Reduced_Motion_Button", {Save_Keys::Reduced_Motion}}});
}

TEST(Saved_Choices, EveryChoiceInTheDrivesPanelReachesTheDiskAtThePress) {
  const std::string panel = "/VexaCanvas/Settings_Panel/Panel/";
  expect_every_press_on_disk(
      "Map", "/VexaCanvas/Gauges/Settings_Button",
      {{panel + "General_Page/MusicButton", {Save_Keys::is_Music_On}},
       {panel + "General_Page/SoundButton", {Save_Keys::is_Volume_On}},
       {panel + "General_Page/GhostButton", {Save_Keys::Ghost_On}},
       {panel + "Controls_Page/LeftArrowButton", {Save_Keys::controller_wheel, Save_Keys::Controller_Left}},
       {panel + "Controls_Page/RightWheelButton", {Save_Keys::controller_wheel, Save_Keys::Controller_Left}},
       {panel + "General_Page/Lighting_Button", {Save_Keys::Lighting_Index("Map")}},
       {panel + "General_Page/Quality_Button", {Save_Keys::Graphics_Quality}},
       {panel + "Controls_Page/Haptics_Button", {Save_Keys::Haptics_On}},
       {panel + "Display_Page/Colour_Assist_Button", {Save_Keys::Colour_Assist}},
       {panel + "Display_Page/Text_Size_Button", {Save_Keys::Text_Size}},
       {panel + "Display_Page/Reduced_Motion_Button", {Save_Keys::Reduced_Motion}}});
}
