#pragma once
// The test track: a flat road 6 km long with the demo car on it, stepped one
// fixed step per frame, and helpers to drive it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/LaunchOptions.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/SceneVehicles.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleInputReader.h"
#include "platform/vehicle/VehicleSettings.h"

namespace test {

inline platform::EngineConfig content_config() {
  platform::EngineConfig c;
  c.content_root = std::string(CURBSIDE_SOURCE_DIR) + "/content";
  return c;
}

struct Track_Fixture : ::testing::Test {
  platform::Engine engine{content_config()};
  platform::Scene& scene = engine.new_scene("Track");
  platform::VehicleController* car = nullptr;

  Track_Fixture() {
    platform::SceneObject& road = scene.create_object("Road");
    road.transform().set_local_position({0.0f, -0.5f, 2900.0f});
    road.add_component<platform::Collider>().size = {40.0f, 1.0f, 6000.0f};
  }

  // The demo car at the start of the road, driven by test code.
  platform::VehicleController& spawn(platform::Vec3 at = {0, 0, 0}, float yaw = 0.0f) {
    car = &scene.system<platform::SceneVehicles>().spawn("Vehicles/Demo_Car", at,
                                                          platform::quat_from_euler_degrees({0, yaw, 0}));
    return *car;
  }
  // Test code sets the car's own inputs (after the input step's rules)...
  void drive_by_hand() { car->externally_controlled = true; }
  // ... or fills the shared input record that the input step reads.
  void drive_by_record() { platform::VehicleSettings::of(engine).controller_type = platform::ControllerType::custom; }
  void set_record(float throttle, float brake, float steer = 0.0f, float handbrake = 0.0f) {
    platform::VehicleInputReader::shared_inputs(engine).set_input(throttle, brake, steer, handbrake);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.step(platform::Time::fixed_dt);
  }
  void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }
  // Steps until the condition holds or the time runs out; the time it took.
  float until(const std::function<bool()>& done, float limit) {
    for (int i = 0; i < static_cast<int>(limit * 60.0f); ++i) {
      if (done()) return static_cast<float>(i) / 60.0f;
      engine.step(platform::Time::fixed_dt);
    }
    return done() ? limit : -1.0f;
  }
  void set_pedals(float throttle, float brake, float steer = 0.0f, float handbrake = 0.0f) {
    car->throttle_input = throttle;
    car->brake_input = brake;
    car->steer_input = steer;
    car->handbrake_input = handbrake;
  }
  platform::Vec3 position() const { return car->transform().position(); }
};

}  // namespace test
