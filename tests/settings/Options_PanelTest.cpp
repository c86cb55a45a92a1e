// The player's options in the game's own settings panels (the drive's and
// the garage's): each press stores its key at once and changes what the
// scene does; stored values the panels never write are held to usable ones.
#include <string>

#include <gtest/gtest.h>

#include "controls/Keyboard_Shortcuts.h"
#include "controls/Vexa_UIDashboardDisplay.h"
#include "persistence/Player_Options.h"
#include "persistence/Save_Manager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Accessibility.h"
#include "platform/core/Engine.h"
#include "platform/core/Haptics.h"
#include "platform/core/Scene.h"
#include "platform/render/NamedColors.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleSettings.h"
#include "session/Vexa_Park_Place.h"
#include "session/Vexa_SceneManager.h"
#include "settings/Keys_Panel.h"
#include "support/Temp_Folder.h"

namespace {

const std::string Drive_Panel = "/VexaCanvas/Settings_Panel";
const std::string Garage_Panel = "/Main_Canvas/Settings_Panel";

// A scene of the game's content on a save in a folder, its settings panel open.
struct Real_Scene {
  test::Temp_Folder folder{"curbside-options"};
  platform::Engine engine{platform::EngineConfig{CURBSIDE_SOURCE_DIR "/content", 2}};
  platform::PreferenceStore& store = engine.store();
  std::string panel;

  explicit Real_Scene(const std::string& scene, bool tilt_sensor = false) {
    store.open(folder.path() / "save");
    Save_Manager::Set_Save_System(engine);
    store.set_int(Save_Keys::is_Tutorial_played_new, 1);
    store.flush();
    engine.input().set_screen_size({2340.0f, 1080.0f});
    engine.input().set_tilt_sensor(tilt_sensor);
    Player_Options::Install(engine);
    EXPECT_TRUE(engine.load_scene_now(scene));
    frames(3);
    const bool drive = scene == "Map";
    panel = drive ? Drive_Panel : Garage_Panel;
    press(drive ? "/VexaCanvas/Gauges/Settings_Button" : "/Main_Canvas/Settings_Button");
    frames(2);
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.step(1.0f / 60.0f);
  }
  platform::SceneObject& find(const std::string& path) {
    return platform::require(engine.scene().find_path(path), path);
  }
  void press(const std::string& path) {
    platform::require(find(path).get_component<platform::Button>(), "button " + path).press();
  }
  // A control of the panel's page, the page shown first as a tap on its tab would.
  void press_on(const std::string& tab, const std::string& control) {
    press(panel + "/Panel/" + tab);
    frames(1);
    press(panel + "/Panel/" + control);
    frames(1);
  }
  std::string caption(const std::string& button) {
    return find(panel + "/Panel/" + button + "/Caption").get_component<platform::Text>()->text;
  }
};

}  // namespace

TEST(Options_Panel, EachToggleStoresItsKeyAtThePressAndSaysItsStateInBothPanels) {
  struct Toggle {
    const char* tab;
    const char* button;
    const char* key;
    int first;  // stored by the first press, from an empty save
  };
  const Toggle toggles[] = {
      {"Tab_Controls", "Controls_Page/Haptics_Button", Save_Keys::Haptics_On, 0},
      {"Tab_Display", "Display_Page/Colour_Assist_Button", Save_Keys::Colour_Assist, 1},
      {"Tab_Display", "Display_Page/Text_Size_Button", Save_Keys::Text_Size, 1},
      {"Tab_Display", "Display_Page/Reduced_Motion_Button", Save_Keys::Reduced_Motion, 1},
  };
  for (const char* scene : {"Map", "Garage"}) {
    Real_Scene s(scene);
    for (const Toggle& t : toggles) {
      SCOPED_TRACE(std::string(scene) + " " + t.button);
      EXPECT_FALSE(s.store.has(t.key)) << "no first-run value";
      const std::string before = s.caption(t.button);
      s.press_on(t.tab, t.button);
      ASSERT_TRUE(s.store.has(t.key));
      EXPECT_EQ(s.store.get_int(t.key), t.first);
      EXPECT_FALSE(s.store.dirty()) << "flushed at the press";
      EXPECT_NE(s.caption(t.button), before);
    }
    // The text size goes round: large, largest, normal.
    s.press_on("Tab_Display", "Display_Page/Text_Size_Button");
    EXPECT_EQ(s.caption("Display_Page/Text_Size_Button"), "LARGEST");
    s.press_on("Tab_Display", "Display_Page/Text_Size_Button");
    EXPECT_EQ(s.store.get_int(Save_Keys::Text_Size), 0);
    EXPECT_EQ(s.caption("Display_Page/Text_Size_Button"), "NORMAL");
  }
}

TEST(Options_Panel, TheSensitivitySliderStoresItsStepAndSteersTheCarFromThen) {
  Real_Scene s("Map");
  s.press(Drive_Panel + "/Panel/Tab_Controls");
  s.frames(1);
  auto& slider = *s.find(Drive_Panel + "/Panel/Controls_Page/Sensitivity_Slider").get_component<platform::Slider>();
  EXPECT_FLOAT_EQ(slider.value(), 1.0f);
  slider.set_value(1.62f);
  s.frames(1);
  EXPECT_FLOAT_EQ(s.store.get_float(Save_Keys::Steering_Sensitivity), 1.6f) << "to a twentieth";
  EXPECT_FALSE(s.store.dirty()) << "flushed once the finger is off";
  EXPECT_FLOAT_EQ(platform::VehicleSettings::of(s.engine).steering_sensitivity, 1.6f);
  EXPECT_EQ(s.find(Drive_Panel + "/Panel/Controls_Page/Sensitivity_Value").get_component<platform::Text>()->text,
            "1.6x");
  // Half a turn of the wheel steers harder, full lock stays full lock.
  EXPECT_GT(platform::VehicleSettings::steer_response(0.5f, 1.6f), 0.5f);
  EXPECT_LT(platform::VehicleSettings::steer_response(0.5f, 0.5f), 0.5f);
  EXPECT_FLOAT_EQ(platform::VehicleSettings::steer_response(-1.0f, 1.6f), -1.0f);
}

TEST(Options_Panel, AStoredValueOutOfRangeIsHeldToTheNearestOneWithOneWarning) {
  struct Case {
    float stored;
    float used;
  };
  for (const Case c : {Case{7.0f, 2.0f}, Case{0.1f, 0.5f}, Case{-3.0f, 0.5f}}) {
    SCOPED_TRACE(c.stored);
    platform::Engine engine{platform::EngineConfig{CURBSIDE_SOURCE_DIR "/content", 2}};
    engine.store().set_float(Save_Keys::Steering_Sensitivity, c.stored);
    engine.store().set_int(Save_Keys::Text_Size, 9);
    testing::internal::CaptureStderr();
    Player_Options::Apply(engine);
    Player_Options::Apply(engine);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_FLOAT_EQ(platform::VehicleSettings::of(engine).steering_sensitivity, c.used);
    EXPECT_FLOAT_EQ(platform::Accessibility::of(engine).text_scale, 1.5f);
    int warnings = 0;
    for (auto at = log.find("[warn]"); at != std::string::npos; at = log.find("[warn]", at + 1)) ++warnings;
    EXPECT_EQ(warnings, 2) << "one for each value, however often it is read: " << log;
  }
}

TEST(Options_Panel, HapticsOffStopsThePulsesAndOnAgainGivesOneToFeel) {
  Real_Scene s("Map");
  auto& haptics = platform::Haptics::of(s.engine);
  haptics.take_pulses();
  Player_Options::Feel(s.engine, "gear", 15);
  EXPECT_EQ(haptics.take_pulses(), std::vector<int>{15}) << "on by default";
  s.press_on("Tab_Controls", "Controls_Page/Haptics_Button");
  Player_Options::Feel(s.engine, "gear", 15);
  EXPECT_TRUE(haptics.take_pulses().empty());
  s.press_on("Tab_Controls", "Controls_Page/Haptics_Button");
  EXPECT_EQ(haptics.take_pulses().size(), 1u) << "a pulse as it comes on";
}

TEST(Options_Panel, ColourAssistRepaintsTheDrivesPlaceAndHudAtOnce) {
  Real_Scene s("Map");
  auto* manager = s.engine.scene().find_component<Vexa_SceneManager>();
  ASSERT_TRUE(manager && manager->Active_Park_Place);
  Vexa_Park_Place& place = *manager->Active_Park_Place;
  const platform::Color usual_green = place.green;
  auto gas_face = [&] {
    return s.find("/VexaCanvas/Driving_Controls/Gas").get_component<platform::Image>()->sprite;
  };
  EXPECT_EQ(gas_face(), "HUD/Gas");
  s.press_on("Tab_Display", "Display_Page/Colour_Assist_Button");
  EXPECT_FALSE(platform::colors::same(place.green, usual_green));
  EXPECT_TRUE(place.Is_Yellow()) << "the state kept in the new colours";
  EXPECT_EQ(gas_face(), "HUD/Gas_Assist");
  s.press_on("Tab_Display", "Display_Page/Colour_Assist_Button");
  EXPECT_TRUE(platform::colors::same(place.green, usual_green));
  EXPECT_EQ(gas_face(), "HUD/Gas");
}

TEST(Options_Panel, TextSizeScalesEveryLabelAndReducedMotionHoldsThePanelsPopStill) {
  Real_Scene s("Map");
  auto& title = *s.find(Drive_Panel + "/Panel/Display_Page/Colour_Assist_Label").get_component<platform::Text>();
  EXPECT_FLOAT_EQ(title.text_scale(), 1.0f);
  s.press_on("Tab_Display", "Display_Page/Text_Size_Button");
  EXPECT_FLOAT_EQ(title.text_scale(), 1.25f);

  s.press_on("Tab_Display", "Display_Page/Reduced_Motion_Button");
  EXPECT_TRUE(platform::Accessibility::of(s.engine).reduced_motion);
  // Shown again, the panel's board stands at its size at once.
  s.press(Drive_Panel + "/Panel/Pause_Panel/Resume_Button");
  s.frames(1);
  s.press("/VexaCanvas/Gauges/Settings_Button");
  s.frames(1);
  EXPECT_FLOAT_EQ(s.find(Drive_Panel + "/Panel").transform().local_scale().x, 1.0f);
}

TEST(Options_Panel, TheTiltLayoutShowsOnlyWithASensorAndItsPressStoresIt) {
  {
    Real_Scene s("Map");
    s.press(Drive_Panel + "/Panel/Tab_Controls");
    s.frames(1);
    EXPECT_FALSE(s.find(Drive_Panel + "/Panel/Controls_Page/Tilt_Button").active_self());
  }
  Real_Scene s("Map", true);
  s.press_on("Tab_Controls", "Controls_Page/Tilt_Button");
  EXPECT_EQ(s.store.get_int(Save_Keys::Controller_Tilt), 1);
  EXPECT_FALSE(s.store.dirty());
  EXPECT_TRUE(s.find(Drive_Panel + "/Panel/Controls_Page/Tilt_Button/Chosen").active_self());
  s.press_on("Tab_Controls", "Controls_Page/LeftArrowButton");
  EXPECT_EQ(s.store.get_int(Save_Keys::Controller_Tilt), 0) << "another layout ends tilt steering";
  EXPECT_FALSE(s.find(Drive_Panel + "/Panel/Controls_Page/Tilt_Button/Chosen").active_self());
}

TEST(Options_Panel, TheKeysPanelRebindsByTheNextKeyRefusesAConflictAndResets) {
  Real_Scene s("Map");
  s.press_on("Tab_Controls", "Controls_Page/Keys_Button");
  const std::string keys = Drive_Panel + "/Keys_Panel";
  ASSERT_TRUE(s.find(keys).active_in_hierarchy());
  EXPECT_FALSE(s.find(Drive_Panel + "/Panel").active_self()) << "in the board's place";
  auto status = [&] { return s.find(keys + "/Keys_Status").get_component<platform::Text>()->text; };
  auto shown = [&](const char* action) {
    return s.find(keys + "/Key_" + std::string(action) + "_Button/Caption").get_component<platform::Text>()->text;
  };
  auto key = [&](const char* name) {
    s.engine.input().key_down(name);
    s.frames(1);
    s.engine.input().key_up(name);
    s.frames(1);
  };
  EXPECT_EQ(shown("Camera"), "C");
  s.press(keys + "/Key_Camera_Button");
  s.frames(1);
  EXPECT_EQ(shown("Camera"), Keys_Panel::Waiting_Caption);
  key("V");
  EXPECT_EQ(s.store.get_string("Key_Camera"), "V");
  EXPECT_FALSE(s.store.dirty());
  EXPECT_EQ(shown("Camera"), "V");
  EXPECT_EQ(s.engine.scene().find_system<Keyboard_Shortcuts>()->Bindings().Key(Key_Bindings::Action::Camera), "V")
      << "the drive's keys take it at once";

  s.press(keys + "/Key_Pause_Button");
  s.frames(1);
  key("W");
  EXPECT_FALSE(s.store.has("Key_Pause")) << "W is the gas";
  EXPECT_NE(status().find("GAS"), std::string::npos) << status();
  EXPECT_EQ(shown("Pause"), "ESC");

  s.press(keys + "/Keys_Reset_Button");
  s.frames(1);
  EXPECT_EQ(s.store.get_string("Key_Camera"), "C");
  EXPECT_EQ(shown("Camera"), "C");
  s.press(keys + "/Keys_Back_Button");
  s.frames(1);
  EXPECT_FALSE(s.find(keys).active_self());
  EXPECT_TRUE(s.find(Drive_Panel + "/Panel").active_self());
}

TEST(Options_Panel, F1ShowsTheKeysInEffectOverTheDrive) {
  Real_Scene s("Map");
  s.store.set_string("Key_Gas", "I");
  s.press(Drive_Panel + "/Panel/Pause_Panel/Resume_Button");
  s.frames(1);
  s.engine.scene().find_system<Keyboard_Shortcuts>()->Reload_Bindings();
  auto& overlay = s.find("/VexaCanvas/Keys_Overlay");
  EXPECT_FALSE(overlay.active_self());
  s.engine.input().key_down("F1");
  s.frames(1);
  s.engine.input().key_up("F1");
  s.frames(1);
  ASSERT_TRUE(overlay.active_self());
  const std::string& shown = s.find("/VexaCanvas/Keys_Overlay/Keys").get_component<platform::Text>()->text;
  EXPECT_EQ(shown.substr(0, shown.find('\n')), "I / UP");
  s.engine.input().key_down("F1");
  s.frames(1);
  EXPECT_FALSE(overlay.active_self());
}
