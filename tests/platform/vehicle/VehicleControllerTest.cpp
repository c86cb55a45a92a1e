// The demo car on a flat 6 km road: speed, stopping and standing still,
// creeping, reversing, steering, and how inputs reach the physics.
#include <cmath>

#include "support/Track_Fixture.h"
#include "platform/core/Engine.h"

using namespace platform;
using CarOnTrack = test::Track_Fixture;

TEST_F(CarOnTrack, AcceleratesPast100AndThenPast140OnALongStraight) {
  spawn();
  drive_by_hand();
  seconds(1.0f);
  set_pedals(1.0f, 0.0f);
  const float t100 = until([&] { return car->forward_speed_kmh() > 100.0f; }, 30.0f);
  ASSERT_GT(t100, 0.0f) << "never reached 100 km/h";
  EXPECT_LT(t100, 12.0f);
  const float t140 = until([&] { return car->forward_speed_kmh() > 140.0f; }, 30.0f);
  ASSERT_GT(t140, 0.0f) << "never reached 140 km/h";
  float top = 0.0f;
  for (int i = 0; i < 20 * 60; ++i) {
    frames(1);
    top = std::max(top, car->forward_speed_kmh());
  }
  // About 160 km/h, and never more: the speed limiter.
  EXPECT_GT(top, 155.0f);
  EXPECT_LE(top, 160.5f);
  EXPECT_LT(std::abs(position().x), 0.5f) << "it should run straight";
  EXPECT_LT(position().z, 5900.0f) << "the test road ran out";
}

// Stopping from parking and town speeds, with the brake let go at once or
// held on (which only stops the car: it does not back up).
TEST_F(CarOnTrack, StopsDeadUnderTheBrakeAndThenStandsStill) {
  struct Case {
    float kmh;
    bool keep_braking;
  };
  for (const Case c : {Case{10, false}, Case{30, false}, Case{10, true}, Case{30, true}}) {
    SCOPED_TRACE(std::to_string(c.kmh) + (c.keep_braking ? " km/h, brake held" : " km/h, brake released"));
    spawn({c.keep_braking ? 10.0f : -10.0f, 0.0f, c.kmh * 4.0f});
    drive_by_record();
    set_record(0.0f, 0.0f);
    seconds(0.5f);
    set_record(1.0f, 0.0f);
    ASSERT_GT(until([&] { return car->forward_speed_kmh() >= c.kmh; }, 10.0f), 0.0f);
    set_record(0.0f, 1.0f);
    const Vec3 start = position();
    const float stop_time = until([&] { return car->speed_kmh() < 0.05f; }, 5.0f);
    ASSERT_GT(stop_time, 0.0f);
    const float v = c.kmh / 3.6f;
    EXPECT_LT(position().z - start.z, v * v / (2.0f * 7.0f) + 0.2f) << "brakes at 7 m/s^2 or better";
    EXPECT_LT(stop_time, v / 7.0f + 0.2f);
    if (!c.keep_braking) set_record(0.0f, 0.0f);
    seconds(0.5f);
    const Vec3 stopped = position();
    seconds(10.0f);
    EXPECT_LT(glm::length(position() - stopped), 0.01f);
    EXPECT_EQ(car->direction, 1);
    EXPECT_TRUE(VehicleInputReader::nearly_zero(glm::length(car->velocity())));
    EXPECT_TRUE(car->holding);
    scene.destroy(car->object());
    frames(1);
  }
}

// The known weakness of raycast cars: left alone they creep sideways. The
// standstill hold keeps the car put on the flat and on a sloped street.
TEST_F(CarOnTrack, NoDriftOverTenSecondsWithNoInput) {
  for (float slope : {0.0f, 6.0f}) {
    SCOPED_TRACE("slope " + std::to_string(slope) + " degrees");
    Scene& s = engine.new_scene("Slope");
    SceneObject& ramp = s.create_object("Ramp");
    ramp.transform().set_local_euler_angles({-slope, 0.0f, 0.0f});  // rising towards +z
    ramp.transform().set_local_position({0.0f, -0.5f, 0.0f});
    ramp.add_component<Collider>().size = {40.0f, 1.0f, 200.0f};
    car = &s.system<SceneVehicles>().spawn("Vehicles/Demo_Car", ramp.transform().transform_point({0, 0.5f, 0}),
                                           quat_from_euler_degrees({-slope, 30.0f, 0.0f}));
    drive_by_hand();
    seconds(1.0f);
    const Vec3 settled = position();
    const float yaw = car->transform().euler_angles().y;
    seconds(10.0f);
    EXPECT_LT(glm::length(position() - settled), 0.01f);
    EXPECT_NEAR(car->transform().euler_angles().y, yaw, 0.05f);
    EXPECT_TRUE(VehicleInputReader::nearly_zero(glm::length(car->velocity())));
  }
}

TEST_F(CarOnTrack, CreepsAtLowThrottle) {
  spawn();
  drive_by_hand();
  seconds(1.0f);
  float last = 0.0f;
  for (float throttle : {0.05f, 0.1f, 0.2f}) {
    SCOPED_TRACE("throttle " + std::to_string(throttle));
    set_pedals(throttle, 0.0f);
    const float z = position().z;
    seconds(6.0f);
    const float kmh = car->forward_speed_kmh();
    EXPECT_GT(kmh, last + 0.5f) << "more pedal, more speed";
    EXPECT_LT(kmh, throttle * 80.0f) << "a light foot keeps it slow";
    EXPECT_GT(position().z - z, 1.0f);
    last = kmh;
  }
}

// With the keyboard: "S" held at a standstill puts the car in reverse, and
// it backs up at no more than its reverse top speed; "W" takes it forward.
TEST_F(CarOnTrack, ReversesBackwardBelowItsTopSpeed) {
  VehicleSettings::of(engine).controller_type = ControllerType::keyboard;
  spawn();
  seconds(1.0f);
  const float z = position().z;
  engine.input().key_down("S");
  float fastest = 0.0f;
  for (int i = 0; i < 6 * 60; ++i) {
    frames(1);
    fastest = std::max(fastest, -car->forward_speed_kmh());
  }
  EXPECT_EQ(car->direction, -1);
  EXPECT_LT(position().z, z - 5.0f);
  EXPECT_GT(fastest, car->reverse_top_speed * 0.8f);
  EXPECT_LE(fastest, car->reverse_top_speed + 0.5f);
  EXPECT_LT(std::abs(position().x), 0.3f);
  engine.input().key_up("S");
  // "W" brakes the backing car to a stop and keeps it there; pressed again
  // at a standstill it takes the car forward.
  engine.input().key_down("W");
  seconds(3.0f);
  EXPECT_EQ(car->direction, -1);
  EXPECT_LT(car->speed_kmh(), 0.1f);
  engine.input().key_up("W");
  frames(2);
  engine.input().key_down("W");
  seconds(3.0f);
  EXPECT_EQ(car->direction, 1);
  EXPECT_GT(car->forward_speed_kmh(), 5.0f);
}

TEST_F(CarOnTrack, KeepsItsFullSteeringAngleAtParkingSpeed) {
  spawn();
  drive_by_hand();
  seconds(1.0f);
  set_pedals(0.12f, 0.0f, 1.0f);
  seconds(3.0f);
  ASSERT_LT(car->speed_kmh(), car->full_steer_speed);
  EXPECT_FLOAT_EQ(car->steer_angle(), car->max_steer_angle);
  // Steering right turns the car right: its heading swings from +z to +x.
  EXPECT_GT(car->transform().forward().x, 0.2f);
  EXPECT_GT(position().x, 0.1f);
  // At speed the lock narrows.
  set_pedals(1.0f, 0.0f, 0.0f);
  ASSERT_GT(until([&] { return car->speed_kmh() > 130.0f; }, 30.0f), 0.0f);
  EXPECT_LT(car->steer_limit(), car->max_steer_angle * 0.5f);
}

// What the input step takes from the record: clamped channels, except a
// handbrake above 1, which game code uses to ask for a hard stop.
TEST_F(CarOnTrack, InputsAreClampedExceptAHandbrakeAboveOne) {
  VehicleSettings::of(engine).controller_type = ControllerType::custom;
  spawn();
  frames(1);
  VehicleInputs& in = VehicleInputReader::shared_inputs(engine);
  in.set_input(3.0f, -2.0f, -7.0f, 2.0f, 100.0f, 5.0f);
  frames(1);
  EXPECT_EQ(car->throttle_input, 1.0f);
  EXPECT_EQ(car->brake_input, 0.0f);
  EXPECT_EQ(car->steer_input, -1.0f);
  EXPECT_EQ(car->clutch_input, 1.0f);
  EXPECT_EQ(car->handbrake_input, 100.0f);
  EXPECT_EQ(car->boost_input, 1.0f);
  // Backwards in automatic mode the pedals swap.
  car->auto_reverse = false;
  car->direction = -1;
  in.set_input(0.25f, 0.75f, 0.0f, 0.0f, 0.0f, 0.0f);
  frames(1);
  EXPECT_EQ(car->throttle_input, 0.75f);
  EXPECT_EQ(car->brake_input, 0.25f);
  // A car that cannot be controlled stands on its handbrake.
  car->can_control = false;
  frames(1);
  EXPECT_EQ(car->throttle_input, 0.0f);
  EXPECT_EQ(car->brake_input, 0.0f);
  EXPECT_EQ(car->handbrake_input, 1.0f);
}

TEST_F(CarOnTrack, AHandbrakeOfAHundredStopsTheCarHard) {
  spawn();
  drive_by_hand();
  seconds(0.5f);
  set_pedals(1.0f, 0.0f);
  ASSERT_GT(until([&] { return car->forward_speed_kmh() >= 30.0f; }, 10.0f), 0.0f);
  set_pedals(0.0f, 0.0f, 0.0f, 100.0f);
  const float t = until([&] { return car->speed_kmh() < 5.0f; }, 5.0f);
  ASSERT_GT(t, 0.0f);
  EXPECT_LT(t, 1.5f);
}

TEST_F(CarOnTrack, ReplayDrivesTheRecordedInputsFromWhereTheRecordingBegan) {
  spawn();
  drive_by_hand();
  seconds(1.0f);
  const Vec3 start = position();
  car->start_recording();
  set_pedals(0.5f, 0.0f, 0.4f);
  seconds(3.0f);
  set_pedals(0.0f, 1.0f, 0.0f);
  seconds(1.5f);
  car->stop_recording();
  const Vec3 end = position();
  ASSERT_GT(glm::length(end - start), 5.0f);
  car->start_replay();
  EXPECT_EQ(car->record_mode, RecordMode::play);
  frames(1);
  EXPECT_LT(glm::length(position() - start), 0.5f);
  seconds(5.0f);
  EXPECT_EQ(car->record_mode, RecordMode::neutral);
  EXPECT_LT(glm::length(position() - end), 0.5f);
}

// The semi-automatic and manual modes shift on request: up through the
// gears, and down through neutral into reverse; manual needs the clutch.
TEST_F(CarOnTrack, SemiAutomaticAndManualModesShiftOnRequest) {
  for (GearMode mode : {GearMode::semi_automatic, GearMode::manual}) {
    SCOPED_TRACE(mode == GearMode::manual ? "manual" : "semi-automatic");
    spawn({mode == GearMode::manual ? 10.0f : -10.0f, 0, 0});
    car->gear_mode = mode;
    drive_by_record();
    VehicleInputs& in = VehicleInputReader::shared_inputs(engine);
    in = {};
    in.clutch = 1.0f;
    auto request = [&](int gear) {
      in.gear = gear;
      frames(1);
      in.gear = 0;
      seconds(0.5f);
    };
    frames(1);
    EXPECT_EQ(car->current_gear, 0);
    request(1);
    EXPECT_EQ(car->current_gear, 1);
    EXPECT_FALSE(car->changing_gear);
    request(-1);
    request(-1);
    EXPECT_TRUE(car->neutral_gear);
    EXPECT_EQ(car->direction, 0);
    request(-1);
    EXPECT_EQ(car->direction, -1);
    EXPECT_FALSE(car->neutral_gear);
    // Gas in reverse backs the car up.
    in.throttle = 1.0f;
    in.clutch = 0.0f;
    seconds(2.0f);
    EXPECT_LT(car->forward_speed_kmh(), -5.0f);
    in.throttle = 0.0f;
    if (mode == GearMode::manual) {
      request(1);  // no clutch: the lever will not go
      EXPECT_EQ(car->direction, -1);
    }
    scene.destroy(car->object());
    frames(1);
  }
}

TEST_F(CarOnTrack, ACarLeftOnItsRoofIsSetBackOnItsWheels) {
  spawn({0, 2.0f, 0});
  car->object().transform().set_rotation(quat_from_euler_degrees({0, 40, 180}));
  drive_by_hand();
  seconds(2.0f);
  EXPECT_LT(car->transform().up().y, 0.0f);
  seconds(3.0f);
  EXPECT_GT(car->transform().up().y, 0.95f);
  EXPECT_NEAR(car->transform().euler_angles().y, 40.0f, 20.0f);
  EXPECT_LT(glm::length(Vec3(position().x, 0, position().z)), 2.0f) << "where it lay";
}
