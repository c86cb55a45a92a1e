// The scene-wide registry: spawning the player car and the notices, the
// camera rig, slow motion, record keys, the controller setting, the trace.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "support/Track_Fixture.h"
#include "support/Trace_Lines.h"
#include "platform/core/Trace.h"
#include "platform/resources/Resources.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleDashboard.h"
#include "platform/vehicle/VehicleHud.h"
#include "platform/vehicle/VehicleList.h"
#include "platform/vehicle/VehicleRegistry.h"

using namespace platform;
using VehicleSpawn = test::Track_Fixture;

namespace {

struct VehicleRegistryTest : test::Track_Fixture {
  VehicleRegistry& registry = scene.create_object("Registry").add_component<VehicleRegistry>();
  VehicleCamera& rig = *engine.resources().instantiate("Vehicles/Camera_Rig", scene).get_component<VehicleCamera>();
};

// A registry derived the way a game's session manager derives from it.
struct CountingRegistry : VehicleRegistry {
  int spawned = 0, destroyed = 0, cameras = 0;
  // Counts first, then passes the call to the base. The test expects the derived registry to keep
  // track of the player car and camera as well, so the base calls have to stay.
  void on_vehicle_spawned(VehicleController& v) override {
    ++spawned;
    VehicleRegistry::on_vehicle_spawned(v);
  }
  void on_vehicle_destroyed(VehicleController& v) override {
    ++destroyed;
    VehicleRegistry::on_vehicle_destroyed(v);
  }
  void on_camera_spawned(VehicleCamera& c) override {
    ++cameras;
    VehicleRegistry::on_camera_spawned(c);
  }
};

}  // namespace

TEST_F(VehicleSpawn, ASpawnedCarRegistersAsThePlayerCarAndTheNoticesFire) {
  // Added before the rig and the cars, so that the counters see them arrive.
  auto& registry = scene.create_object("Registry").add_component<CountingRegistry>();
  SceneVehicles& vehicles = scene.system<SceneVehicles>();
  // The content's list names the game's cars: car index 0 is the platform's
  // demo car here, as the platform's tests link no game code.
  engine.resources().record<VehicleList>(VehicleList::resource_path)->vehicles = {"Vehicles/Demo_Car"};
  int notices = 0;
  vehicles.vehicle_spawned.subscribe([&](VehicleController&) { ++notices; });
  VehicleCamera& rig = *engine.resources().instantiate("Vehicles/Camera_Rig", scene).get_component<VehicleCamera>();
  EXPECT_EQ(registry.cameras, 1);
  EXPECT_EQ(registry.active_player_camera.get(), &rig);

  // The rig's target and the player car are checked straight after this call, before any frame:
  // registration happens inside the spawn.
  VehicleController& v = vehicles.spawn(0, {3, 0, 7}, quat_from_euler_degrees({0, 90, 0}));
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(registry.spawned, 1);
  EXPECT_EQ(registry.active_player_vehicle.get(), &v);
  EXPECT_EQ(vehicles.player(), &v);
  EXPECT_EQ(rig.target.get(), &v);
  EXPECT_TRUE(v.can_control);
  EXPECT_TRUE(v.engine_running);
  EXPECT_NEAR(v.transform().position().x, 3.0f, 1e-5f);
  EXPECT_NEAR(v.transform().euler_angles().y, 90.0f, 1e-3f);
  // The car stands at x = 3, so a rig x below 0 is more than 3 units behind it. A forward x above
  // 0.8 keeps the view within about 37 degrees of the car's heading.
  frames(2);
  // The rig follows: behind the car (which faces +x), looking at it.
  EXPECT_LT(rig.transform().position().x, 0.0f);
  EXPECT_GT(rig.transform().forward().x, 0.8f);
  // An assertion, as the next line dereferences the listener.
  ASSERT_TRUE(registry.active_listener);
  EXPECT_TRUE(registry.active_listener->object().is_descendant_of(rig.object()));

  // A second car takes over as the player car (every spawned car registers).
  VehicleController& w = vehicles.spawn("Vehicles/Demo_Car", {20, 0, 0}, Quat(1, 0, 0, 0));
  EXPECT_EQ(registry.active_player_vehicle.get(), &w);
  EXPECT_EQ(rig.target.get(), &w);
  scene.destroy(w.object());
  frames(1);
  EXPECT_EQ(registry.destroyed, 1);
  // The first car is still in the scene here, yet it is not promoted: losing the player car leaves
  // the reference null.
  EXPECT_EQ(registry.active_player_vehicle.get(), nullptr);
}

TEST_F(VehicleSpawn, WithoutRegisterFirstVehicleOnlyASpawnAsPlayerRegisters) {
  auto& registry = scene.create_object("Registry").add_component<VehicleRegistry>();
  // Has to be set before the first spawn, or the parked car below would become the player car just
  // by being first.
  registry.register_first_vehicle_as_player = false;
  SceneVehicles& vehicles = scene.system<SceneVehicles>();
  SpawnOptions traffic;
  traffic.as_player = false;
  traffic.controllable = false;
  traffic.engine_running = false;
  VehicleController& parked = vehicles.spawn("Vehicles/Demo_Car", {0, 0, 0}, Quat(1, 0, 0, 0), traffic);
  EXPECT_EQ(registry.active_player_vehicle.get(), nullptr);
  EXPECT_FALSE(parked.can_control);
  EXPECT_FALSE(parked.engine_running);
  // No options are passed: the defaults spawn the car as the player's.
  VehicleController& mine = vehicles.spawn("Vehicles/Demo_Car", {10, 0, 0}, Quat(1, 0, 0, 0));
  EXPECT_EQ(registry.active_player_vehicle.get(), &mine);
  EXPECT_THROW(vehicles.spawn(99, {0, 0, 0}, Quat(1, 0, 0, 0)), Fault);
}

TEST_F(VehicleRegistryTest, SlowMotionHoldsTheTimeScaleWhileTheKeyIsDown) {
  spawn();
  frames(1);
  EXPECT_FLOAT_EQ(registry.original_time_scale, 1.0f);
  engine.input().key_down("T");
  frames(1);
  EXPECT_FLOAT_EQ(engine.time_scale(), 0.2f);
  frames(3);
  // The scale is set, not multiplied, while the key is held: multiplying by 0.2 again would
  // already give 0.04 on the second frame.
  EXPECT_FLOAT_EQ(engine.time_scale(), 0.2f);
  engine.input().key_up("T");
  frames(1);
  EXPECT_FLOAT_EQ(engine.time_scale(), 1.0f);
}

TEST_F(VehicleRegistryTest, TheRecordAndReplayKeysDriveTheRecordMode) {
  spawn();
  frames(1);
  EXPECT_EQ(registry.record_mode, RecordMode::neutral);
  engine.input().key_down("R");
  frames(1);
  // Released after a frame has run with the key down, so that frame sees the press.
  engine.input().key_up("R");
  EXPECT_EQ(registry.record_mode, RecordMode::record);
  frames(30);
  engine.input().key_down("P");
  frames(1);
  engine.input().key_up("P");
  EXPECT_EQ(registry.record_mode, RecordMode::play);
  // Twice as long as the 30 frames recorded, so the replay runs out and the mode falls back to
  // neutral without a key.
  frames(60);
  EXPECT_EQ(registry.record_mode, RecordMode::neutral);
}

TEST_F(VehicleRegistryTest, CancelReleasesTheCursorAndTheHudFollowsWhetherTheCarCanBeControlled) {
  auto& hud = scene.create_object("Hud").add_component<VehicleHud>();
  registry.active_hud = hud;
  registry.sync_display_with_control = true;
  registry.cursor_locked = true;
  spawn();
  frames(1);
  EXPECT_EQ(hud.display(), HudDisplay::full);
  car->can_control = false;
  frames(1);
  EXPECT_EQ(hud.display(), HudDisplay::off);
  // Losing control of the car switches the HUD off but leaves the cursor locked; that takes the
  // cancel key.
  EXPECT_TRUE(registry.cursor_locked);
  engine.input().key_down("Escape");
  frames(1);
  EXPECT_FALSE(registry.cursor_locked);
}

TEST_F(VehicleRegistryTest, TheControllerChangedNoticeFiresWhenTheSettingChanges) {
  int told = 0;
  registry.controller_changed.subscribe([&] { ++told; });
  // The value found at the start does not count as a change, so these frames must stay silent.
  frames(2);
  EXPECT_EQ(told, 0);
  VehicleSettings::of(engine).controller_type = ControllerType::keyboard;
  // Two frames but one notice: it marks the change and is not repeated while the new value stands.
  frames(2);
  EXPECT_EQ(told, 1);
}

TEST_F(VehicleRegistryTest, TheCameraRigGoesRoundItsViews) {
  spawn();
  frames(2);
  ASSERT_EQ(rig.views.size(), 3u);
  EXPECT_EQ(rig.view().name, "Chase");
  // Kept by value, because the rig moves on and the rear view is compared with this position
  // later.
  const Vec3 chase = rig.transform().position();
  EXPECT_LT(chase.z, -3.0f);  // behind the car, which faces +z
  rig.next_view();
  frames(1);
  EXPECT_EQ(rig.view().name, "Top");
  EXPECT_GT(rig.transform().position().y, 15.0f);
  EXPECT_LT(rig.transform().forward().y, -0.99f);  // straight down
  EXPECT_GT(rig.transform().up().z, 0.99f);        // the car's front at the top
  rig.next_view();
  frames(1);
  EXPECT_EQ(rig.view().name, "Rear");
  EXPECT_GT(rig.transform().position().z, chase.z);  // closer behind
  // The third step wraps from index 2 to 0. The index changes at once, so no frame is needed
  // before reading it.
  rig.next_view();
  EXPECT_EQ(rig.view_index, 0);
}

TEST_F(VehicleRegistryTest, TheDashboardReadsThePlayerCar) {
  auto& dash = scene.create_object("Hud").add_component<VehicleDashboard>();
  // Without a player car the dashboard still answers, with a speed of zero.
  EXPECT_FALSE(dash.has_vehicle());
  EXPECT_EQ(dash.speed_kmh(), 0.0f);
  spawn();
  drive_by_hand();
  set_pedals(1.0f, 0.0f);
  seconds(3.0f);
  EXPECT_EQ(dash.vehicle(), car);
  EXPECT_NEAR(dash.speed_kmh(), car->speed_kmh(), 1e-4f);
  EXPECT_GT(dash.engine_rpm(), car->min_engine_rpm);
  EXPECT_EQ(dash.max_engine_rpm(), car->max_engine_rpm);
  EXPECT_EQ(dash.direction(), 1);
  EXPECT_GE(dash.gear(), 0);
  // The fourth value is the handbrake; the dashboard shows it one frame later.
  set_pedals(0.0f, 0.0f, 0.0f, 1.0f);
  frames(1);
  EXPECT_TRUE(dash.handbrake());
}

// The trace's car line: once per second of game time, for the player car.
TEST_F(VehicleRegistryTest, ThePlayerCarWritesACarLineOncePerSecond) {
  // The process id keeps test processes running side by side from sharing a file.
  const auto file = std::filesystem::temp_directory_path() / ("curbside-car-trace-" + std::to_string(::getpid()) + ".jsonl");
  ASSERT_TRUE(Trace::open(file.string()));
  SpawnOptions other;
  other.as_player = false;
  // Set before the other car is spawned, so that being first does not make it the player car.
  registry.register_first_vehicle_as_player = false;
  scene.system<SceneVehicles>().spawn("Vehicles/Demo_Car", {20, 0, 0}, Quat(1, 0, 0, 0), other);
  spawn();
  drive_by_hand();
  set_pedals(0.5f, 0.0f);
  // Ends half a second past the line at 3 s, well clear of the one due at 4 s.
  seconds(3.5f);
  // Lines timed by real seconds would go on to 5.5 s and make six instead of four.
  engine.set_time_scale(0.0f);
  seconds(2.0f);  // no game time passes: no lines
  // Closed before reading, so that the lines are in the file.
  Trace::close();
  const std::vector<nlohmann::json> cars = test::trace_events(file, "car");
  std::filesystem::remove(file);
  ASSERT_EQ(cars.size(), 4u);  // at 0, 1, 2 and 3 s
  EXPECT_EQ(cars[0]["pos"].size(), 3u);
  // The other car stands at x = 20, so an x near 0 shows that the line belongs to the player car.
  EXPECT_NEAR(cars[0]["pos"][0].get<float>(), 0.0f, 0.05f);
  EXPECT_GT(cars[3]["pos"][2].get<float>(), 5.0f);
  EXPECT_GT(cars[3]["kmh"].get<float>(), 10.0f);
  EXPECT_EQ(cars[3]["gear"].get<int>(), car->trace_gear());
}

TEST(VehicleSettings, TheLaunchOptionPicksTheControllerTypeOnceAtStart) {
  struct Case {
    const char* option;
    ControllerType expect;
  };
  for (const Case c : {Case{"keyboard", ControllerType::keyboard}, Case{"gamepad", ControllerType::gamepad},
                       Case{"mobile", ControllerType::mobile}, Case{"", ControllerType::mobile}}) {
    SCOPED_TRACE(c.option);
    // A new engine for each case: the settings belong to the engine and would keep the previous
    // case's type.
    Engine engine(test::content_config());
    // Must come before the settings are first asked for, as the option is applied once.
    engine.launch_options().controller = c.option;
    VehicleSettings& s = VehicleSettings::of(engine);
    EXPECT_EQ(s.controller_type, c.expect);
    // A change at run time stays: the option is applied only once.
    s.controller_type = ControllerType::custom;
    EXPECT_EQ(VehicleSettings::of(engine).controller_type, ControllerType::custom);
  }
  Engine engine(test::content_config());
  // The list is the game's content; entry 0 must name a template that loads.
  EXPECT_NO_THROW(engine.resources().prototype(VehicleList::of(engine).template_path(0)));
  EXPECT_THROW(VehicleList::of(engine).template_path(-1), Fault);
}
