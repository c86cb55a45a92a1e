// The game's additions to the vehicle package's car: the starting gear, the
// lever's gear type driving direction and pedals, the reverse handbrake, the
// win in P, speed tiers, distance, mirrors and the camera button.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Drive_Fixture.h"
#include "support/Trace_Lines.h"
#include "platform/core/Trace.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/NamedColors.h"

using controls_test::Drive_Fixture;
using controls_test::Handbrake_Probe;

namespace {

// Overwrites the whole velocity, so sideways or vertical motion is lost too. Division by 3.6 turns
// km/h into m/s: 30 gives about 8.33 along the car's forward axis, and a negative value rolls it
// backwards. Nothing holds the speed afterwards, so tests that need it steady must call this again
// before each frame.
void set_speed(Vexa_CarControllerV3& car, float kmh) {
  car.rigid_body()->set_velocity(car.transform().forward() * (kmh / 3.6f));
}

// The lever takes its new gear at the click, while its image is still sliding. The one frame run
// here is what lets the car read that gear, so callers can check the car right after the call.
void move_lever(Drive_Fixture& f, float height) {
  f.lever().Change_Gear_By_Click(height);
  f.frames(1);
}

// The probe lives in the fixture's scene and collects pairs of handbrake value and km/h in steps.
// Tests keep a reference to that list and clear it before each phase they want to examine.
Handbrake_Probe& probe(Drive_Fixture& f, Vexa_CarControllerV3& car) {
  auto& p = f.scene().create_object("Probe").add_component<Handbrake_Probe>();
  p.car = &car;
  return p;
}

}  // namespace

TEST(Vexa_CarControllerV3, TheTutorialStartsInRAndEveryOtherDriveInD) {
  for (const bool tutorial : {true, false}) {
    Drive_Fixture f({.tutorial = tutorial});
    auto& car = f.spawn_car();
    EXPECT_EQ(car.Gear_Type, Vexa_Gear::Gear_P);  // as constructed
    f.frames(1);
    const int gear = tutorial ? Vexa_Gear::Gear_R : Vexa_Gear::Gear_D;
    EXPECT_TRUE(car.is_Gear_Set);
    EXPECT_EQ(car.Gear_Object.get(), &f.lever());
    EXPECT_EQ(car.Gear_Type, gear);
    EXPECT_EQ(f.lever().Current_Gear, gear);
    f.frames(12);
    // A snap moves a tenth of its distance per frame and may stop up to one step past the rest
    // height. For a travel of 160 that step is 16, hence the tolerance.
    EXPECT_NEAR(f.lever().Lever_Height(), tutorial ? Drive_Fixture::Lever_R : Drive_Fixture::Lever_D, 16.0f);
    EXPECT_EQ(car.direction, tutorial ? -1 : 1);
  }
}

TEST(Vexa_CarControllerV3, TheDirectionFollowsTheGearTypeAndPKeepsIt) {
  Drive_Fixture f;
  auto& car = f.spawn_car();
  f.frames(1);
  struct Step {
    float lever;
    int gear, direction;
  };
  // P is visited once after R and once after D. The same gear must then show -1 and later 1, which
  // proves that P keeps the last direction instead of setting one of its own.
  for (const Step s : {Step{Drive_Fixture::Lever_R, 2, -1}, Step{Drive_Fixture::Lever_P, 1, -1},
                       Step{Drive_Fixture::Lever_D, 0, 1}, Step{Drive_Fixture::Lever_P, 1, 1}}) {
    move_lever(f, s.lever);
    EXPECT_EQ(car.Gear_Type, s.gear);
    EXPECT_EQ(car.direction, s.direction);
  }
}

TEST(Vexa_CarControllerV3, InPTheTouchPedalsDoNothing) {
  Drive_Fixture f;
  auto& car = f.spawn_car();
  f.frames(1);
  move_lever(f, Drive_Fixture::Lever_P);
  f.engine.input().touch_down(1, f.centre_of("/VexaCanvas/Controller_Buttons/Gas"));
  f.engine.input().touch_down(2, f.centre_of("/VexaCanvas/Controller_Buttons/Handbrake"));
  f.seconds(1.0f);
  // The button itself reads as pressed. This shows that the zero throttle below comes from the
  // gear and not from a touch that missed.
  EXPECT_GT(f.get<Vexa_UIController>("/VexaCanvas/Controller_Buttons/Gas").value, 0.9f);
  EXPECT_EQ(car.throttle_input, 0.0f);
  EXPECT_EQ(car.brake_input, 0.0f);
  EXPECT_EQ(car.handbrake_input, 0.0f);
  EXPECT_LT(car.speed_kmh(), 0.5f);
  // The same fingers drive off once the lever is in D.
  move_lever(f, Drive_Fixture::Lever_D);
  // Only the handbrake finger is lifted. Finger 1 has stayed on the gas since P, so the car must
  // start moving without a new press.
  f.engine.input().touch_up(2);
  f.seconds(2.0f);
  EXPECT_GT(car.throttle_input, 0.9f);
  EXPECT_GT(car.speed_kmh(), 5.0f);
}

TEST(Vexa_CarControllerV3, ManualModeTakesTheThrottleByGearType) {
  Drive_Fixture f({.controller = platform::ControllerType::keyboard});
  auto& car = f.spawn_car();
  car.gear_mode = platform::GearMode::manual;
  f.frames(1);
  f.engine.input().set_axis("Vertical", 1.0f);
  struct Step {
    float lever;
    float throttle;
  };
  // P comes before each driving gear, so a throttle of 1 cannot be left over from the step before.
  // R also expects +1: the pedal value carries no sign, and reversing is left to the direction.
  for (const Step s : {Step{Drive_Fixture::Lever_P, 0.0f}, Step{Drive_Fixture::Lever_D, 1.0f},
                       Step{Drive_Fixture::Lever_P, 0.0f}, Step{Drive_Fixture::Lever_R, 1.0f}}) {
    move_lever(f, s.lever);
    f.frames(1);  // the input step reads the gear type the last frame set
    EXPECT_EQ(car.throttle_input, s.throttle) << "gear " << car.Gear_Type;
  }
}

TEST(Vexa_CarControllerV3, EnteringRHoldsTheHandbrakeUntilFiveKmh) {
  Drive_Fixture f;
  auto& car = f.spawn_car();
  f.frames(30);
  auto& steps = probe(f, car).steps;

  // D at 30 km/h, then R: every physics step sees 100 while the car is faster than 5 km/h.
  set_speed(car, 30.0f);
  move_lever(f, Drive_Fixture::Lever_R);  // the car reads the lever in this frame's work
  EXPECT_TRUE(car.is_reverse_gear);
  // Drops the steps recorded in D and during the lever change, so that the list starts with R
  // already engaged.
  steps.clear();
  ASSERT_TRUE(f.until([&] { return car.speed_kmh() <= 5.0f; }, 600));
  // The wait above ends as soon as the speed is down to 5 km/h. A few more frames are needed to
  // record steps in which the hold has ended, because the last entry is checked for that.
  f.frames(3);
  ASSERT_GT(steps.size(), 5u);
  int hard = 0;
  for (const auto& [handbrake, kmh] : steps) {
    // The half km/h of margin leaves out steps right at the threshold, where the recorded speed
    // and the speed the car tested may fall on different sides of 5.
    if (kmh > 5.5f) {
      EXPECT_EQ(handbrake, 100.0f) << "at " << kmh << " km/h";
    }
    // Adds one for each step at full handbrake. The count checked after the loop makes sure the
    // hold was really seen over several steps.
    hard += handbrake == 100.0f;
  }
  EXPECT_GT(hard, 5);
  EXPECT_LT(steps.back().first, 1.0f);  // back to the player's value
  EXPECT_FALSE(car.has_sequences());

  // R to P to R while moving: the latch holds, no hard handbrake.
  move_lever(f, Drive_Fixture::Lever_P);
  // Without the latch this speed would be enough to start the hold, as its size is well above 5
  // km/h.
  set_speed(car, -30.0f);
  move_lever(f, Drive_Fixture::Lever_R);
  steps.clear();
  f.frames(20);
  for (const auto& [handbrake, kmh] : steps) EXPECT_LT(handbrake, 1.0f);

  // Through D the latch clears and R holds the handbrake again.
  move_lever(f, Drive_Fixture::Lever_D);
  EXPECT_FALSE(car.is_reverse_gear);
  set_speed(car, 30.0f);
  move_lever(f, Drive_Fixture::Lever_R);
  steps.clear();
  f.frames(3);
  // Stops the test here if no physics step was recorded, since front() on an empty vector is
  // undefined.
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps.front().first, 100.0f);
}

TEST(Vexa_CarControllerV3, ACarBrakedToAStandstillDrivesOffWithTheGas) {
  Drive_Fixture f;
  auto& car = f.spawn_car();
  f.frames(30);
  set_speed(car, 20.0f);
  f.frames(1);
  f.press("/VexaCanvas/Controller_Buttons/Brake");
  ASSERT_TRUE(f.until([&] { return Vexa_InputManager::Nearly_Zero(glm::length(car.velocity())); }, 600));
  f.frames(30);
  EXPECT_GT(Vexa_Inputs::Shared(f.engine).brakeInput, 0.1f);  // the brake that stopped the car is kept
  f.release();
  f.frames(10);
  f.press("/VexaCanvas/Controller_Buttons/Gas", 2);
  f.seconds(2.0f);
  // The brake value outlives the lifted finger, so it has to be cleared by the gas; otherwise the
  // car would be driving against its own brake.
  EXPECT_EQ(Vexa_Inputs::Shared(f.engine).brakeInput, 0.0f);
  EXPECT_GT(car.speed_kmh(), 5.0f);
}

TEST(Vexa_CarControllerV3, SpeedTiersHaveStrictBounds) {
  struct Case {
    float kmh;
    int tier;
  };
  // Tier 1 lies between 100 and 120, tier 2 between 120 and 140, tier 3 above 140. The bounds
  // belong to no tier: 119.99 gives 1, but exactly 120 gives 0, the same as a slow car.
  for (const Case c : {Case{0, 0}, Case{100, 0}, Case{100.01f, 1}, Case{110, 1}, Case{119.99f, 1}, Case{120, 0},
                       Case{130, 2}, Case{140, 0}, Case{140.01f, 3}, Case{200, 3}})
    EXPECT_EQ(Vexa_CarControllerV3::Speed_Tier(c.kmh), c.tier) << c.kmh << " km/h";
}

TEST(Vexa_CarControllerV3, AtSpeedTheHudBannerIsCalledEveryFrame) {
  Drive_Fixture f;
  auto& car = f.spawn_car();
  f.frames(2);
  auto& hud = f.hud();
  auto& banner = f.animator("/VexaCanvas/Gauges/Feedback_Image");
  set_speed(car, 110.0f);
  f.frames(1);
  EXPECT_TRUE(hud.lvl_1_speed_feedback);
  EXPECT_EQ(hud.Feedback_Image->sprite, "Great_Speed_Feedback");
  EXPECT_FALSE(hud.lvl_2_speed_feedback);
  // Each frame in the tier gives the banner its controller again.
  for (int i = 0; i < 3; ++i) {
    // Taking the controller away first means it can only be there after the frame if the car's
    // update called the banner again. The speed is renewed too, so that the car stays between 100
    // and 120.
    banner.clear_controller();
    set_speed(car, 110.0f);
    f.frames(1);
    EXPECT_TRUE(banner.has_controller());
  }
}

TEST(Vexa_CarControllerV3, DistanceGrowsBySpeedOverAHundredEveryFrameWhileGameTimeRuns) {
  // The amount added per frame does not depend on the frame time: at 50 km/h it is about 0.5 at
  // both rates. Over one second, 60 frames therefore add twice as much distance as 30.
  for (const float dt : {1.0f / 60.0f, 1.0f / 30.0f}) {
    Drive_Fixture f;
    auto& car = f.spawn_car();
    f.frames(30);
    set_speed(car, 50.0f);
    f.engine.step(dt);
    float before = f.manager().Traveled_Distance;
    for (int i = 0; i < 10; ++i) {
      f.engine.step(dt);
      const float added = f.manager().Traveled_Distance - before;
      EXPECT_NEAR(added, car.speed_kmh() / 100.0f, 0.001f) << "frame time " << dt;
      before = f.manager().Traveled_Distance;
    }
    // Paused, the car keeps its speed reading but covers no ground.
    f.engine.set_time_scale(0.0f);
    for (int i = 0; i < 10; ++i) f.engine.step(dt);
    EXPECT_EQ(f.manager().Traveled_Distance, before) << "frame time " << dt;
  }
}

TEST(Vexa_CarControllerV3, PWithAGreenParkingPlaceWinsAtTheGearUpdate) {
  struct Case {
    bool green;
    bool wins;
  };
  for (const Case c : {Case{true, true}, Case{false, false}}) {
    Drive_Fixture f;
    auto& place = f.add_parking_place();
    f.spawn_car();
    f.frames(2);
    // The colour is set by hand after the first frames, and just before the lever moves, so the
    // gear update in the next frame finds exactly this colour.
    place._material->color = c.green ? platform::colors::green : platform::colors::red;
    f.lever().Change_Gear_By_Click(Drive_Fixture::Lever_P);
    f.frames(1);
    EXPECT_EQ(f.scene().name(), c.wins ? "Win_Scene" : "Map");
    // The latch is checked only while the Map scene is still loaded; a win has already switched to
    // another scene.
    if (!c.wins) {
      EXPECT_FALSE(f.manager().is_Checked_Park);
    }
  }
}

TEST(Vexa_CarControllerV3, AGearChangeClearsTheParkLatch) {
  Drive_Fixture f;
  f.spawn_car();
  f.frames(2);
  f.manager().is_Checked_Park = true;
  f.frames(1);
  EXPECT_TRUE(f.manager().is_Checked_Park);  // no change, no clearing
  move_lever(f, Drive_Fixture::Lever_R);
  EXPECT_FALSE(f.manager().is_Checked_Park);
}

TEST(Vexa_CarControllerV3, InTheTutorialDHidesTheArrowUntilThePlaceIsEntered) {
  for (const bool entered : {false, true}) {
    Drive_Fixture f({.tutorial = true});
    auto& place = f.add_parking_place();
    f.spawn_car();
    f.frames(2);
    auto& arrow = f.hud().Tutorial_Arrow->object();
    ASSERT_TRUE(arrow.active_self());
    place.is_Entered_Any = entered;
    // The tutorial starts in R, so this is a real gear change. The entered flag must be set before
    // it, because the arrow is decided during the frame run here.
    move_lever(f, Drive_Fixture::Lever_D);
    EXPECT_EQ(arrow.active_self(), entered);
  }
}

TEST(Vexa_CarControllerV3, MirrorCamerasDrawIntoTheSharedTargets) {
  Drive_Fixture f;
  auto& car = f.spawn_car();
  // Three mirror cameras and the dash camera. The dash camera is counted as well, but gets no
  // target texture.
  EXPECT_EQ(car.All_Cameras.size(), 4u);  // the inactive mirror group counts
  auto target = [&](const std::string& name) {
    return platform::require(car.object().find_descendant(name), name).get_component<platform::Camera>()->target_texture;
  };
  ASSERT_NE(target("Rear_Camera"), nullptr);
  EXPECT_EQ(target("Rear_Camera")->name(), "Mirrors/Rear_Mirror");
  EXPECT_EQ(target("Left_Camera")->name(), "Mirrors/Left_Mirror");
  EXPECT_EQ(target("Right_Camera")->name(), "Mirrors/Right_Mirror");
  EXPECT_EQ(target("Dash_Camera"), nullptr);
  // One set of targets for every car.
  auto& other = f.spawn_car({10, 0, 0});
  EXPECT_EQ(platform::require(other.object().find_descendant("Rear_Camera"), "rear")
                .get_component<platform::Camera>()
                ->target_texture,
            target("Rear_Camera"));
}

TEST(Vexa_CarControllerV3, TheCameraButtonCyclesTheViews) {
  Drive_Fixture f;
  f.spawn_car();
  f.frames(2);
  auto& rig = f.get<platform::VehicleCamera>("/Main Camera");
  ASSERT_GE(rig.views.size(), 3u);
  const int start = rig.view_index;
  // Runs one full round, including the wrap: with three views starting at 0 the indices are 1, 2,
  // 0. It ends on the starting view, which the last check of this test relies on.
  for (std::size_t i = 1; i <= rig.views.size(); ++i) {
    f.tap("/VexaCanvas/Controller_Buttons/Change_Camera");
    EXPECT_EQ(rig.view_index, static_cast<int>((static_cast<std::size_t>(start) + i) % rig.views.size()));
  }
  // Only the button named "Change_Camera" changes views.
  f.tap("/VexaCanvas/Controller_Buttons/Gas");
  EXPECT_EQ(rig.view_index, start);
}

TEST(Vexa_CarControllerV3, WithoutARigTheCameraButtonDoesNothing) {
  Drive_Fixture f;
  f.find("/Main Camera").set_active(false);
  f.frames(1);
  auto& button = f.get<Vexa_UIController>("/VexaCanvas/Controller_Buttons/Change_Camera");
  // Drops the rig the button may already hold. With the rig's object inactive, the call below has
  // nothing to find, and the reference must stay empty.
  button.camera.reset();
  button.Change_Camera();
  EXPECT_FALSE(button.camera);
}

TEST(Vexa_CarControllerV3, GearChangesAndTheCarLineGoToTheTrace) {
  Drive_Fixture f;
  const auto file = std::filesystem::temp_directory_path() / "curbside-controls-trace.jsonl";
  // Opened before the car exists, so that the first gear, set in the car's first frame, is
  // recorded as well. That gives two gear events: D at the start, then R.
  platform::Trace::open(file.string());
  f.spawn_car();
  f.frames(2);
  move_lever(f, Drive_Fixture::Lever_R);
  f.seconds(1.5f);
  // The trace has to be closed before the file is read back and removed.
  platform::Trace::close();
  const auto gears = test::trace_events(file, "gear");
  const auto cars = test::trace_events(file, "car");
  std::filesystem::remove(file);
  ASSERT_EQ(gears.size(), 2u);
  EXPECT_EQ(gears[0]["gear"], 0);
  EXPECT_EQ(gears[1]["gear"], 2);
  ASSERT_FALSE(cars.empty());
  EXPECT_EQ(cars.back()["gear"], 2);
}

TEST(Vexa_CarControllerV3, ALeverThatAppearsLaterIsPickedUp) {
  Drive_Fixture f;
  auto& lever = f.lever().object();
  auto& canvas = f.find("/VexaCanvas/Gauges/Gear_Track");
  // The lever object itself lives on, so the reference stays usable for putting it back later.
  lever.set_parent(nullptr);  // out of the canvas: the car finds no lever
  auto& car = f.spawn_car();
  f.frames(5);
  EXPECT_FALSE(car.is_Gear_Set);
  EXPECT_EQ(car.Gear_Type, Vexa_Gear::Gear_P);
  lever.set_parent(&canvas);
  f.frames(1);
  EXPECT_TRUE(car.is_Gear_Set);
  // The starting gear is applied when the lever is found, not when the car is created, so five
  // frames without a lever do not use it up.
  EXPECT_EQ(car.Gear_Type, Vexa_Gear::Gear_D);  // the drive's first gear
  lever.get_component<Vexa_Gear>()->Change_Gear_By_Click(Drive_Fixture::Lever_R);
  f.frames(1);
  EXPECT_EQ(car.Gear_Type, Vexa_Gear::Gear_R);
}
