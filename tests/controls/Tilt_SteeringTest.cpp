// Steering by tilting the device: the angle from the one the drive started
// at, and what happens when the sensor gives nonsense or stops.
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "controls/Drive_Fixture.h"
#include "controls/Tilt_Steering.h"

using controls_test::Drive_Fixture;

TEST(Tilt_Steering, TheAngleFromStraightAheadGivesTheSteering) {
  struct Case {
    float degrees;
    float steer;
  };
  // Dead zone 3 degrees, full lock at 25; a reading past 180 comes round.
  for (const Case c : {Case{0, 0}, Case{2.9f, 0}, Case{-3, 0}, Case{14, 0.5f}, Case{-14, -0.5f}, Case{25, 1},
                       Case{90, 1}, Case{-40, -1}, Case{358, 0}, Case{346, -0.5f}}) {
    SCOPED_TRACE(c.degrees);
    EXPECT_NEAR(Tilt_Steering::Steer_For(c.degrees), c.steer, 1e-5f);
  }
}

TEST(Tilt_Steering, ItSteersFromTheStartAngleAndWithoutAReadingTheWheelIsBack) {
  Drive_Fixture f({.stored = {{"Controller_Tilt", 1}, {"controller_wheel", 1}, {"Controller_Left", 0}}});
  f.engine.input().set_tilt_sensor(true);
  auto& car = f.spawn_car();
  auto& tilt = platform::require(f.scene().find_system<Tilt_Steering>(), "the tilt system");
  auto& settings = platform::VehicleSettings::of(f.engine);
  auto held = [&](float degrees, int frames) {
    for (int i = 0; i < frames; ++i) {
      f.engine.input().report_tilt(degrees);
      f.frames(1);
    }
  };
  held(10.0f, 3);  // the phone held at 10 degrees when the drive starts: straight ahead
  EXPECT_TRUE(f.engine.input().tilt_wanted()) << "the device is asked for its tilt";
  EXPECT_TRUE(tilt.Steering());
  EXPECT_FLOAT_EQ(tilt.Steer(), 0.0f);
  EXPECT_EQ(settings.mobile_input_mode, platform::MobileInputMode::tilt);
  held(35.0f, 20);
  EXPECT_FLOAT_EQ(tilt.Steer(), 1.0f);
  EXPECT_GT(car.steer_input, 0.0f);
  held(-4.0f, 20);
  EXPECT_NEAR(tilt.Steer(), -0.5f, 1e-5f);
  EXPECT_LT(car.steer_input, 0.0f);

  // Readings that are no angle are ignored, with one warning; for a moment
  // the last good one still steers, then the wheel is back.
  testing::internal::CaptureStderr();
  held(std::numeric_limits<float>::quiet_NaN(), 5);
  EXPECT_TRUE(tilt.Steering());
  held(std::numeric_limits<float>::quiet_NaN(), 60);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(log.find("[warn]"), log.rfind("[warn]")) << log;
  EXPECT_NE(log.find("[warn]"), std::string::npos) << log;
  EXPECT_FALSE(tilt.Steering());
  EXPECT_EQ(settings.mobile_input_mode, platform::MobileInputMode::steering_wheel);

  // Readings again: tilt steers again. Then the sensor stops altogether.
  held(10.0f, 3);
  EXPECT_TRUE(tilt.Steering());
  f.frames(60);
  EXPECT_FALSE(tilt.Steering());
  EXPECT_EQ(settings.mobile_input_mode, platform::MobileInputMode::steering_wheel);
  EXPECT_FLOAT_EQ(tilt.Steer(), 0.0f);
}

TEST(Tilt_Steering, WithoutTheTiltLayoutOrASensorNothingChanges) {
  for (const bool sensor : {false, true}) {
    SCOPED_TRACE(sensor ? "a sensor, another layout" : "the tilt layout, no sensor");
    Drive_Fixture f({.stored = {{"Controller_Tilt", sensor ? 0 : 1}, {"controller_wheel", 1}}});
    f.engine.input().set_tilt_sensor(sensor);
    f.spawn_car();
    for (int i = 0; i < 10; ++i) {
      f.engine.input().report_tilt(30.0f);
      f.frames(1);
    }
    EXPECT_FALSE(f.scene().find_system<Tilt_Steering>()->Steering());
    EXPECT_FALSE(f.engine.input().tilt_wanted());
    EXPECT_EQ(platform::VehicleSettings::of(f.engine).mobile_input_mode, platform::MobileInputMode::steering_wheel);
  }
}
