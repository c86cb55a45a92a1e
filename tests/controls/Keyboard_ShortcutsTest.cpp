// Desktop keys on the driving HUD: each key works its on-screen control the
// way a finger does, so a drive with keys and the same drive with touches
// give the car the same inputs, the lever the same gear, the rig the same
// view and the game the same pause.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Drive_Fixture.h"
#include "controls/Keyboard_Shortcuts.h"

using controls_test::Drive_Fixture;
using controls_test::Drive_Options;

namespace {

const std::string Buttons = "/VexaCanvas/Controller_Buttons/";

// One step of a drive: which controls are down from this frame on.
struct Hold {
  int frame;
  std::vector<std::string> controls;  // names under Controller_Buttons
};

const char* key_of(const std::string& control) {
  if (control == "Gas") return "W";
  if (control == "Brake") return "Down";
  if (control == "Left") return "A";
  if (control == "Right") return "Right";
  return "Space";
}

struct Sample {
  float throttle, brake, steer, handbrake;  // what the car took
  float x, z;
  bool operator==(const Sample&) const = default;
};

const std::vector<std::string> Pedals = {"Gas", "Brake", "Left", "Right", "Handbrake"};

// Drives the fixture's car through the holds, by touch (one finger per
// control) or by key, and samples the car every frame.
std::vector<Sample> drive(bool keys, const std::vector<Hold>& holds, int frames) {
  Drive_Fixture f;
  auto& car = f.spawn_car();
  f.frames(2);
  auto& input = f.engine.input();
  std::vector<bool> down(Pedals.size(), false);
  std::vector<Sample> samples;
  for (int frame = 0; frame < frames; ++frame) {
    for (const Hold& h : holds) {
      if (h.frame != frame) continue;
      for (std::size_t i = 0; i < Pedals.size(); ++i) {
        const bool want = std::find(h.controls.begin(), h.controls.end(), Pedals[i]) != h.controls.end();
        if (want == down[i]) continue;
        const int finger = static_cast<int>(i) + 1;
        if (keys) want ? input.key_down(key_of(Pedals[i])) : input.key_up(key_of(Pedals[i]));
        else if (want) input.touch_down(finger, f.centre_of(Buttons + Pedals[i]));
        else input.touch_up(finger);
        down[i] = want;
      }
    }
    f.frames(1);
    const platform::Vec3 p = car.transform().position();
    samples.push_back({car.throttle_input, car.brake_input, car.steer_input, car.handbrake_input, p.x, p.z});
  }
  return samples;
}

}  // namespace

TEST(Keyboard_Shortcuts, KeysAndTouchesGiveTheCarTheSameInputsFrameByFrame) {
  const std::vector<Hold> holds = {
      {5, {"Gas"}}, {40, {"Gas", "Right"}}, {70, {"Gas"}}, {90, {"Brake", "Left"}}, {110, {}}, {120, {"Handbrake"}},
      {130, {}}};
  const auto touched = drive(false, holds, 150);
  const auto keyed = drive(true, holds, 150);
  ASSERT_EQ(touched.size(), keyed.size());
  for (std::size_t i = 0; i < touched.size(); ++i) EXPECT_EQ(touched[i], keyed[i]) << "frame " << i;
  // The drive did something: the car moved and steered.
  EXPECT_GT(touched.back().z - touched.front().z, 0.5f);
  EXPECT_NE(touched[60].steer, 0.0f);
}

TEST(Keyboard_Shortcuts, EachKeyOfAControlHoldsItAsItsOwnFinger) {
  Drive_Fixture f;
  f.spawn_car();
  f.frames(2);
  auto& gas = f.get<Vexa_UIController>(Buttons + "Gas");
  auto& input = f.engine.input();
  input.key_down("W");
  input.key_down("Up");
  f.frames(1);
  input.key_up("W");
  f.frames(1);
  EXPECT_TRUE(gas.is_held());
  input.key_up("Up");
  f.frames(1);
  EXPECT_FALSE(gas.is_held());
}

TEST(Keyboard_Shortcuts, LeverKeysMoveTheLeverLikeATapOnItsZone) {
  struct Case {
    const char* key;
    float zone;  // the tap area's height for the same gear
    int gear;
  };
  for (const Case& c : {Case{"1", 856, Vexa_Gear::Gear_D}, Case{"2", 700, Vexa_Gear::Gear_P},
                        Case{"P", 700, Vexa_Gear::Gear_P}, Case{"3", 538, Vexa_Gear::Gear_R},
                        Case{"R", 538, Vexa_Gear::Gear_R}}) {
    SCOPED_TRACE(c.key);
    float tapped_height = 0.0f;
    {
      Drive_Fixture f;
      f.spawn_car();
      f.frames(2);
      f.lever().Change_Gear_By_Click(c.gear == Vexa_Gear::Gear_D ? Drive_Fixture::Lever_R : Drive_Fixture::Lever_D);
      f.frames(12);
      f.engine.input().touch_down(1, {2285, c.zone});  // clear of the camera button
      f.release(1);
      f.frames(12);
      EXPECT_EQ(f.lever().Current_Gear, c.gear);
      tapped_height = f.lever().Lever_Height();
    }
    Drive_Fixture f;
    auto& car = f.spawn_car();
    f.frames(2);
    f.lever().Change_Gear_By_Click(c.gear == Vexa_Gear::Gear_D ? Drive_Fixture::Lever_R : Drive_Fixture::Lever_D);
    f.frames(12);
    f.engine.input().key_down(c.key);
    f.frames(1);
    f.engine.input().key_up(c.key);
    f.frames(12);
    EXPECT_EQ(f.lever().Current_Gear, c.gear);
    EXPECT_EQ(car.Gear_Type, c.gear);
    EXPECT_FLOAT_EQ(f.lever().Lever_Height(), tapped_height);
  }
}

TEST(Keyboard_Shortcuts, CCyclesTheCameraAndEscapePausesAndResumesLikeTheirButtons) {
  Drive_Fixture f;
  f.spawn_car();
  f.frames(2);
  auto& rig = f.get<platform::VehicleCamera>("/Main Camera");
  auto& input = f.engine.input();
  const int start = rig.view_index;
  auto stroke = [&](const char* key) {
    input.key_down(key);
    f.frames(1);
    input.key_up(key);
    f.frames(1);
  };
  stroke("C");
  const int by_key = rig.view_index;
  EXPECT_NE(by_key, start);
  f.tap(Buttons + "Change_Camera");
  f.tap(Buttons + "Change_Camera");
  stroke("C");
  // Key, button, button, key: four steps along the same cycle.
  EXPECT_EQ(rig.view_index, static_cast<int>((static_cast<std::size_t>(start) + 4) % rig.views.size()));

  stroke("Escape");
  EXPECT_TRUE(f.manager().is_Paused);
  EXPECT_EQ(f.engine.time().time_scale, 0.0f);
  EXPECT_TRUE(f.find("/VexaCanvas/Settings_Panel").active_self());
  stroke("Escape");
  EXPECT_FALSE(f.manager().is_Paused);
  EXPECT_EQ(f.engine.time().time_scale, 1.0f);
  EXPECT_FALSE(f.find("/VexaCanvas/Settings_Panel").active_self());
}

// Back from another app or tab, the player finds the drive paused; once,
// and never a drive they had paused themselves resumed by it.
TEST(Keyboard_Shortcuts, ComingBackToTheGamePausesADriveThatRan) {
  Drive_Fixture f;
  f.spawn_car();
  f.frames(2);
  auto& input = f.engine.input();
  input.set_resumed();
  f.frames(1);
  EXPECT_TRUE(f.manager().is_Paused);
  EXPECT_EQ(f.engine.time().time_scale, 0.0f);
  EXPECT_TRUE(f.find("/VexaCanvas/Settings_Panel").active_self());
  f.frames(3);
  EXPECT_TRUE(f.manager().is_Paused) << "only the frame after coming back";
  input.set_resumed();
  f.frames(1);
  EXPECT_TRUE(f.manager().is_Paused) << "a paused drive stays paused";

  Drive_Fixture tutorial({.tutorial = true});
  tutorial.spawn_car();
  tutorial.frames(2);
  tutorial.engine.input().set_resumed();
  tutorial.frames(1);
  EXPECT_FALSE(tutorial.manager().is_Paused) << "the tutorial has no pause button";
}

TEST(Keyboard_Shortcuts, AKeyDoesNothingWhereAFingerCouldNotReach) {
  {
    // The tutorial hides the pause and camera buttons.
    Drive_Fixture f({.tutorial = true});
    f.spawn_car();
    f.frames(2);
    auto& rig = f.get<platform::VehicleCamera>("/Main Camera");
    const int view = rig.view_index;
    for (const char* key : {"Escape", "C"}) {
      f.engine.input().key_down(key);
      f.frames(1);
      f.engine.input().key_up(key);
      f.frames(1);
    }
    EXPECT_FALSE(f.manager().is_Paused);
    EXPECT_EQ(rig.view_index, view);
  }
  // A panel over the pedals takes the finger, and the key.
  Drive_Fixture f;
  f.spawn_car();
  f.frames(2);
  platform::SceneObject& cover = f.find("/VexaCanvas").add_child("Cover");
  auto& r = platform::UiRect::of(cover);
  r.set_anchors({0, 0}, {1, 1});
  r.set_size_delta({0, 0});
  cover.add_component<platform::Image>();
  f.frames(1);
  f.engine.input().key_down("W");
  f.frames(1);
  EXPECT_FALSE(f.get<Vexa_UIController>(Buttons + "Gas").is_held());
  // Held on after the cover goes, the key still does not press: it went down elsewhere.
  cover.set_active(false);
  f.frames(5);
  EXPECT_FALSE(f.get<Vexa_UIController>(Buttons + "Gas").is_held());
}

TEST(Keyboard_Shortcuts, InWheelModeTheSteeringKeysTurnTheWheel) {
  Drive_Fixture f;
  platform::VehicleSettings::of(f.engine).mobile_input_mode = platform::MobileInputMode::steering_wheel;
  auto& car = f.spawn_car();
  f.frames(2);
  auto& wheel = f.get<platform::SteeringWheelControl>(Buttons + "Steering Wheel");
  auto& input = f.engine.input();
  input.key_down("D");
  f.frames(20);
  EXPECT_FLOAT_EQ(wheel.angle, wheel.max_angle);
  EXPECT_FLOAT_EQ(car.steer_input, 1.0f);
  EXPECT_FALSE(f.get<Vexa_UIController>(Buttons + "Right").is_held());
  // Both sides held: back to the middle; released: the wheel lets go.
  input.key_down("Left");
  f.frames(20);
  EXPECT_NEAR(wheel.angle, 0.0f, 1e-3f);
  input.key_up("D");
  f.frames(20);
  EXPECT_FLOAT_EQ(wheel.angle, -wheel.max_angle);
  input.key_up("Left");
  f.frames(1);
  EXPECT_FALSE(wheel.is_held());
  f.frames(60);
  EXPECT_EQ(wheel.angle, 0.0f);
  platform::VehicleSettings::of(f.engine).mobile_input_mode = platform::MobileInputMode::touch_buttons;
}

TEST(Keyboard_Shortcuts, NoKeyActsTwice) {
  {
    // Mobile type: R and P are the lever's, not record and replay.
    Drive_Fixture f;
    auto& car = f.spawn_car();
    f.frames(2);
    for (const char* key : {"R", "P"}) {
      f.engine.input().key_down(key);
      f.frames(1);
      f.engine.input().key_up(key);
      f.frames(1);
      EXPECT_EQ(car.record_mode, platform::RecordMode::neutral) << key;
    }
    EXPECT_EQ(f.lever().Current_Gear, Vexa_Gear::Gear_P);
    // C is the camera here, never the clutch.
    f.engine.input().key_down("C");
    f.frames(1);
    EXPECT_EQ(car.clutch_input, 0.0f);
  }
  // Keyboard type: the package reads W itself, the on-screen gas stays up,
  // R records again, and the lever keys 1/2/3 still shift.
  Drive_Fixture f({.controller = platform::ControllerType::keyboard});
  auto& car = f.spawn_car();
  f.frames(2);
  auto& input = f.engine.input();
  input.key_down("W");
  f.frames(3);
  EXPECT_FALSE(f.get<Vexa_UIController>(Buttons + "Gas").is_held());
  EXPECT_GT(car.throttle_input, 0.0f);
  input.key_up("W");
  input.key_down("2");
  f.frames(1);
  EXPECT_EQ(f.lever().Current_Gear, Vexa_Gear::Gear_P);
  input.key_down("R");
  f.frames(1);
  EXPECT_EQ(car.record_mode, platform::RecordMode::record);
}
