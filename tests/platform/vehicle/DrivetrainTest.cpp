// The engine and gearbox on their own, without a physics world: the torque
// curve, automatic shifts at the authored engine speeds, the drive force
// and when there is none, the engine's speed, manual shifts, starting.
#include <gtest/gtest.h>

#include <numbers>

#include "platform/vehicle/Drivetrain.h"

namespace {

using platform::Drivetrain;
using platform::GearMode;

constexpr float kStep = 1.0f / 60.0f;
constexpr float kRadius = 0.33f;

// Runs the gearbox at a steady speed for a while.
void hold_speed(Drivetrain& d, float kmh, float seconds) {
  for (float t = 0.0f; t < seconds; t += kStep) d.update_gearbox(kStep, kmh, kRadius);
}

}  // namespace

TEST(Drivetrain, TorquePeaksAtItsEngineSpeedAndTheLimiterCutsIt) {
  const Drivetrain d;
  EXPECT_FLOAT_EQ(d.engine_torque_at(d.peak_torque_rpm), d.max_engine_torque);
  EXPECT_LT(d.engine_torque_at(d.min_engine_rpm), d.max_engine_torque);
  EXPECT_LT(d.engine_torque_at(d.max_engine_rpm), d.max_engine_torque);
  EXPECT_GT(d.engine_torque_at(d.max_engine_rpm), 0.0f);
  EXPECT_EQ(d.engine_torque_at(d.max_engine_rpm + 1.0f), 0.0f);
}

// First gear at 3.0 x 3.8 turns the engine at about 6,000 rpm near 70 km/h.
TEST(Drivetrain, TheAutomaticShiftsUpAtSpeedAndDownAsTheCarSlows) {
  Drivetrain d;
  hold_speed(d, 30.0f, 1.0f);
  EXPECT_EQ(d.current_gear, 0) << "first gear at town speed";
  d.update_gearbox(kStep, 75.0f, kRadius);
  EXPECT_TRUE(d.changing_gear);
  EXPECT_EQ(d.drive_force(1.0f, 0.0f, 1.0f, 75.0f, kRadius), 0.0f) << "no drive while shifting";
  hold_speed(d, 75.0f, d.shift_time + kStep);
  EXPECT_FALSE(d.changing_gear);
  EXPECT_EQ(d.current_gear, 1);
  hold_speed(d, 20.0f, 1.0f);
  EXPECT_EQ(d.current_gear, 0) << "back down at low speed";
  d.direction = -1;
  d.current_gear = 3;
  d.update_gearbox(kStep, 10.0f, kRadius);
  EXPECT_EQ(d.current_gear, 0) << "backing up, the automatic stays in first";
}

TEST(Drivetrain, DriveForceFollowsTheThrottleUpToTheSpeedItAllows) {
  Drivetrain d;
  d.engine_rpm = 3000.0f;
  const float full = d.drive_force(1.0f, 0.0f, 1.0f, 10.0f, kRadius);
  EXPECT_GT(full, 0.0f);
  EXPECT_NEAR(d.drive_force(0.5f, 0.0f, 1.0f, 10.0f, kRadius), full * 0.5f, full * 1e-4f);
  EXPECT_NEAR(d.drive_force(1.0f, 0.0f, 0.4f, 10.0f, kRadius), full * 0.4f, full * 1e-4f) << "the launch factor";
  // A light foot caps the speed: a quarter of the pedal stops pushing at
  // an eighth of the top speed.
  EXPECT_EQ(d.drive_force(0.25f, 0.0f, 1.0f, d.top_speed / 8.0f + 1.0f, kRadius), 0.0f);
  EXPECT_GT(d.drive_force(0.25f, 0.0f, 1.0f, d.top_speed / 8.0f - 3.0f, kRadius), 0.0f);
  d.direction = -1;
  EXPECT_LT(d.drive_force(1.0f, 0.0f, 1.0f, -5.0f, kRadius), 0.0f) << "reverse drives backward";

  struct Case {
    const char* what;
    float throttle, clutch;
    void (*set)(Drivetrain&);
  };
  const Case none[] = {
      {"no throttle", 0.0f, 0.0f, [](Drivetrain&) {}},
      {"engine off", 1.0f, 0.0f, [](Drivetrain& x) { x.engine_running = false; }},
      {"gas cut", 1.0f, 0.0f, [](Drivetrain& x) { x.cut_gas = true; }},
      {"neutral", 1.0f, 0.0f, [](Drivetrain& x) { x.neutral_gear = true; }},
      {"no direction", 1.0f, 0.0f, [](Drivetrain& x) { x.direction = 0; }},
      {"manual with the clutch down", 1.0f, 1.0f, [](Drivetrain& x) { x.gear_mode = GearMode::manual; }},
  };
  for (const Case& c : none) {
    Drivetrain x;
    x.engine_rpm = 3000.0f;
    c.set(x);
    EXPECT_EQ(x.drive_force(c.throttle, c.clutch, 1.0f, 10.0f, kRadius), 0.0f) << c.what;
  }
}

TEST(Drivetrain, TheEngineFollowsTheWheelsInGearAndTheThrottleOutOfGear) {
  Drivetrain d;
  for (int i = 0; i < 120; ++i) d.update_engine_rpm(kStep, 0.0f, 50.0f, kRadius);
  const float wheel_rpm = 50.0f / 3.6f / kRadius * 60.0f / (2.0f * std::numbers::pi_v<float>);
  EXPECT_NEAR(d.engine_rpm, wheel_rpm * d.gear_ratios[0] * d.final_drive, 20.0f);
  d.neutral_gear = true;
  for (int i = 0; i < 120; ++i) d.update_engine_rpm(kStep, 1.0f, 50.0f, kRadius);
  EXPECT_NEAR(d.engine_rpm, d.min_engine_rpm + (d.max_engine_rpm - d.min_engine_rpm) * 0.8f, 20.0f);
  d.engine_running = false;
  for (int i = 0; i < 300; ++i) d.update_engine_rpm(kStep, 1.0f, 50.0f, kRadius);
  EXPECT_LT(d.engine_rpm, 1.0f);
}

// Manual shifts need the clutch; the lever goes up and down through neutral.
TEST(Drivetrain, ManualShiftsGoThroughNeutralAndNeedTheClutch) {
  Drivetrain d;
  d.gear_mode = GearMode::manual;
  d.shift_up(0.0f);
  EXPECT_FALSE(d.changing_gear) << "no clutch, no shift";
  d.shift_up(1.0f);
  EXPECT_TRUE(d.changing_gear);
  hold_speed(d, 0.0f, d.shift_time + kStep);
  EXPECT_EQ(d.current_gear, 1);
  d.shift_down(1.0f);
  hold_speed(d, 0.0f, d.shift_time + kStep);
  d.shift_down(1.0f);
  EXPECT_TRUE(d.neutral_gear);
  EXPECT_EQ(d.direction, 0);
  d.shift_down(1.0f);
  EXPECT_EQ(d.direction, -1);
  d.shift_up(1.0f);
  EXPECT_TRUE(d.neutral_gear);
  d.shift_up(1.0f);
  EXPECT_EQ(d.direction, 1);
  EXPECT_EQ(d.current_gear, 0);
  d.gear_mode = GearMode::automatic;
  d.shift_up(1.0f);
  EXPECT_FALSE(d.changing_gear) << "the automatic takes no requests";
}

TEST(Drivetrain, StartingTheEngineTakesAMomentWithoutGas) {
  Drivetrain d;
  EXPECT_FALSE(d.start_engine()) << "it runs already";
  d.stop_engine();
  EXPECT_TRUE(d.start_engine());
  EXPECT_FALSE(d.start_engine()) << "it is starting";
  EXPECT_TRUE(d.cut_gas);
  float t = 0.0f;
  while (!d.engine_running && t < 5.0f) {
    d.update_engine_start(kStep);
    t += kStep;
  }
  EXPECT_NEAR(t, 0.8f, 2 * kStep);
  EXPECT_FALSE(d.cut_gas);
}
