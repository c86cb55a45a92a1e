// The settings panel: music and sound buttons, the four control layouts,
// applying a choice at once in the driving scene but not in the garage, and
// the mark on the chosen layout.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/Drive_Fixture.h"
#include "persistence/Save_Manager.h"
#include "platform/core/Registry.h"
#include "settings/Settings_Panel.h"

using controls_test::Drive_Fixture;
using platform::Vec2;

namespace {

// Path prefix for the panel's buttons in the driving scene; the garage scene below builds its own
// hierarchy.
const std::string Panel = "/VexaCanvas/Settings_Panel";

// The in-drive panel, shown the way the HUD's settings button shows it.
Settings_Panel& open_panel(Drive_Fixture& f) {
  // Goes through the HUD and then runs one frame, so the panel has been shown before a test reads
  // its state. The returned reference belongs to the fixture's scene and must not outlive it.
  f.hud().Settings_Button_Func();
  f.frames(1);
  return f.get<Settings_Panel>(Panel);
}

const std::string& face(Drive_Fixture& f, const std::string& button) {
  return f.get<platform::Image>(Panel + "/" + button).sprite;
}

// A garage-like scene: the panel on its own, without a HUD.
struct Garage_Panel {
  // The engine has to be declared before the store, because members are initialised in that order
  // and the store reference is bound to the engine.
  platform::Engine engine{controls_test::test_content()};
  platform::PreferenceStore& store = engine.store();
  // Filled in by the scene builder, so it stays null until the scene has been built.
  Settings_Panel* panel = nullptr;

  Garage_Panel() {
    store.set_int("is_Music_On", 1);
    store.set_int("is_Volume_On", 1);
    // The builder captures this and writes to the panel member, so the object must stay where it
    // was constructed for as long as the builder can run.
    engine.set_scene_builder("Garage", [this](platform::Scene& s) {
      auto& canvas = s.create_object("Garage_Canvas");
      canvas.add_component<platform::Canvas>();
      auto& obj = canvas.add_child("Settings");
      for (const char* name : {"MusicButton", "SoundButton", "LeftWheelButton", "RightWheelButton", "LeftArrowButton",
                               "RightArrowButton"}) {
        auto& b = obj.add_child(name);
        b.add_component<platform::Image>();
        b.add_component<platform::Button>();
      }
      // Added after the six button children, so they already exist when the panel is created.
      panel = &obj.add_component<Settings_Panel>();
    });
    EXPECT_TRUE(engine.load_scene_now("Garage"));
    engine.step(platform::Time::fixed_dt);
  }
};

}  // namespace

TEST(Settings_Panel, FindsItsButtonsAndShowsTheStoredState) {
  for (const int music : {1, 0}) {
    Drive_Fixture f({.stored = {{"is_Music_On", music}, {"is_Volume_On", 1 - music}}});
    auto& panel = open_panel(f);
    EXPECT_EQ(&panel.MusicButton->object(), &f.find(Panel + "/MusicButton"));
    EXPECT_EQ(&panel.RightArrowButton->object(), &f.find(Panel + "/RightArrowButton"));
    EXPECT_EQ(panel.is_music_on, music == 1);
    EXPECT_EQ(face(f, "MusicButton"), music == 1 ? "UI/Music_On" : "UI/Music_Off");
    EXPECT_EQ(panel.is_sound_on, music == 0);
    EXPECT_EQ(face(f, "SoundButton"), music == 0 ? "UI/Sound_On" : "UI/Sound_Off");
    EXPECT_EQ(face(f, "GhostButton"), "UI/Ghost_On") << "no stored choice is on";
    EXPECT_EQ(face(f, "LeftWheelButton"), "UI/Left_Wheel");
    EXPECT_EQ(face(f, "RightWheelButton"), "UI/Right_Wheel");
    EXPECT_EQ(face(f, "LeftArrowButton"), "UI/Left_Arrow");
    EXPECT_EQ(face(f, "RightArrowButton"), "UI/Right_Arrow");
  }
}

TEST(Settings_Panel, MusicSoundAndGhostButtonsTwiceReturnToTheFirstState) {
  struct Case {
    const char* button;
    const char* key;
    int first;
    const char* on_face;
    const char* off_face;
  };
  for (const Case c : {Case{"MusicButton", "is_Music_On", 1, "UI/Music_On", "UI/Music_Off"},
                       Case{"MusicButton", "is_Music_On", 0, "UI/Music_On", "UI/Music_Off"},
                       Case{"SoundButton", "is_Volume_On", 1, "UI/Sound_On", "UI/Sound_Off"},
                       Case{"SoundButton", "is_Volume_On", 0, "UI/Sound_On", "UI/Sound_Off"},
                       Case{"GhostButton", "Ghost_On", 1, "UI/Ghost_On", "UI/Ghost_Off"},
                       Case{"GhostButton", "Ghost_On", 0, "UI/Ghost_On", "UI/Ghost_Off"}}) {
    Drive_Fixture f({.stored = {{c.key, c.first}}});
    open_panel(f);
    SCOPED_TRACE(std::string(c.button) + " from " + std::to_string(c.first));
    f.tap(Panel + "/" + c.button);
    EXPECT_EQ(f.store.get_int(c.key), 1 - c.first);
    EXPECT_EQ(face(f, c.button), c.first == 1 ? c.off_face : c.on_face);
    f.tap(Panel + "/" + c.button);
    EXPECT_EQ(f.store.get_int(c.key), c.first);
    EXPECT_EQ(face(f, c.button), c.first == 1 ? c.on_face : c.off_face);
  }
}

TEST(Settings_Panel, EachLayoutButtonWritesBothKeysAndAppliesInTheDrivingScene) {
  struct Case {
    const char* button;
    int wheel, left;
    Vec2 gas;
    // Pointer to the panel flag that this button must set, so one loop can check a different
    // member for each case.
    bool Settings_Panel::*mark;
  };
  // The gas pedal's place depends only on the left value: x is 2073 when it is 1 and 460 when it
  // is 0, for wheel and arrows alike. The wheel value decides the input mode instead.
  const Case cases[] = {
      {"LeftWheelButton", 1, 1, {2073, 117}, &Settings_Panel::clicked_Left_Wheel},
      {"RightWheelButton", 1, 0, {460, 110}, &Settings_Panel::clicked_Right_Wheel},
      {"LeftArrowButton", 0, 1, {2073, 117}, &Settings_Panel::clicked_Left_Arrow},
      {"RightArrowButton", 0, 0, {460, 110}, &Settings_Panel::clicked_Right_Arrow},
  };
  // From every other layout, so no press leaves half of an old layout behind.
  for (const Case& c : cases) {
    for (const Case& before : cases) {
      // Compares addresses, which works because both loops walk the same array by reference. Four
      // layouts with three predecessors each give twelve runs, each with a fresh fixture.
      if (&before == &c) continue;
      Drive_Fixture f({.stored = {{"controller_wheel", before.wheel}, {"Controller_Left", before.left}}});
      auto& panel = open_panel(f);
      SCOPED_TRACE(std::string(c.button) + " after " + before.button);
      f.tap(Panel + "/" + c.button);
      // The fallback of -1 matches no layout, so a missing key cannot pass for a stored 0.
      EXPECT_EQ(f.store.get_int("controller_wheel", -1), c.wheel);
      EXPECT_EQ(f.store.get_int("Controller_Left", -1), c.left);
      EXPECT_TRUE(panel.*c.mark);
      EXPECT_EQ(platform::UiRect::of(f.find("/VexaCanvas/Controller_Buttons/Gas")).anchored_position(), c.gas);
      EXPECT_EQ(platform::VehicleSettings::of(f.engine).mobile_input_mode,
                c.wheel == 1 ? platform::MobileInputMode::steering_wheel : platform::MobileInputMode::touch_buttons);
    }
  }
}

// Calls the panel's methods directly, since this scene has no HUD to open it. The wheel layout is
// stored, yet the input mode must stay at touch buttons, while in the driving scene the same
// choice switches it at once.
TEST(Settings_Panel, InTheGarageAChoiceIsOnlyStored) {
  Garage_Panel g;
  ASSERT_NE(g.panel, nullptr);
  g.panel->Left_Wheel_Button_Func();
  EXPECT_EQ(g.store.get_int("controller_wheel"), 1);
  EXPECT_EQ(g.store.get_int("Controller_Left"), 1);
  EXPECT_EQ(platform::VehicleSettings::of(g.engine).mobile_input_mode, platform::MobileInputMode::touch_buttons);
  g.panel->Music_Button_Func();
  // The constructor stored 1 for music and sound before loading, so one press of each has to give
  // 0 and clear the matching flag.
  EXPECT_EQ(g.store.get_int("is_Music_On"), 0);
  EXPECT_FALSE(g.panel->is_music_on);
  g.panel->Sound_Button_Func();
  EXPECT_EQ(g.store.get_int("is_Volume_On"), 0);
  EXPECT_FALSE(g.panel->is_sound_on);
}

// The game's own garage and driving scenes: the panel marks the stored
// layout when it opens, and the mark follows a press.
TEST(Settings_Panel, TheChosenLayoutIsMarkedInTheGarageAndInTheDrive) {
  const char* const buttons[] = {"LeftWheelButton", "RightWheelButton", "LeftArrowButton", "RightArrowButton"};
  auto marked = [&](platform::Scene& scene) {
    std::vector<std::string> out;
    for (const char* name : buttons)
      if (scene.find_including_inactive(name)->find_child(Settings_Panel::Chosen_Mark)->active_self()) out.push_back(name);
    return out;
  };
  for (const char* scene_name : {"Garage", "Map"}) {
    SCOPED_TRACE(scene_name);
    platform::Engine engine{platform::EngineConfig{CURBSIDE_SOURCE_DIR "/content"}};
    Save_Manager::Set_Save_System(engine);
    engine.store().set_int("controller_wheel", 0);
    engine.store().set_int("Controller_Left", 1);
    ASSERT_TRUE(engine.load_scene_now(scene_name));
    auto tap = [&](const std::string& control) {
      for (int i = 0; i < 30; ++i) engine.step(platform::Time::fixed_dt);  // panels pop in
      const auto at = engine.input().locate_control(control);
      ASSERT_TRUE(at) << control;
      engine.input().touch_down(1, *at);
      engine.step(platform::Time::fixed_dt);
      engine.input().touch_up(1);
      engine.step(platform::Time::fixed_dt);
    };
    tap("Settings_Button");
    EXPECT_EQ(marked(engine.scene()), std::vector<std::string>{"LeftArrowButton"});
    tap("Tab_Controls");
    tap("RightWheelButton");
    EXPECT_EQ(marked(engine.scene()), std::vector<std::string>{"RightWheelButton"});
  }
}
