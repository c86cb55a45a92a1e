// Cost of one fixed physics step with the player car, 20 traffic cars and
// 20 pedestrians: our layer (every on_physics_step, then the physics world:
// following transforms, two Bullet substeps, writing poses back, trigger and
// contact events, the cars' wheel rays and the traffic's look-ahead rays),
// against the bare Bullet world stepping the same bodies.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/resources/Resources.h"
#include "platform/traffic/Pedestrian.h"
#include "platform/traffic/TrafficCar.h"
#include "platform/traffic/TrafficGroup.h"
#include "platform/traffic/TrafficPath.h"
#include "platform/vehicle/SceneVehicles.h"
#include "platform/vehicle/VehicleController.h"

namespace {

using namespace platform;

// Both the engine's town and the bare Bullet world take their counts from here, which keeps the
// two results comparable.
constexpr int kTrafficCars = 20;
constexpr int kPedestrians = 20;
// A loop of 200 x 100 m: 600 m of lane, a car every 30 m.
constexpr float kLoopX = 100.0f;
constexpr float kLoopZ = 200.0f;

// The content folder comes from a path fixed at build time, so the benchmark can be started from
// any working directory.
EngineConfig content() {
  EngineConfig c;
  c.content_root = std::string(CURBSIDE_SOURCE_DIR) + "/content";
  return c;
}

// Fills the scene in dependency order: ground, then the two paths with their corner objects, then
// the cars and pedestrians that are placed by asking those paths for points.
void build_town(Engine& engine, Scene& scene) {
  SceneObject& ground = scene.create_object("Ground");
  // The box is 1 m high and centred at -0.5, which puts its top face at y = 0. Centred on the
  // loop, it reaches from -150 to 250 in x and from -100 to 300 in z.
  ground.transform().set_local_position({50.0f, -0.5f, 100.0f});
  ground.add_component<Collider>().size = {400.0f, 1.0f, 400.0f};

  SceneObject& group = scene.create_object("Traffic");
  group.add_component<TrafficGroup>();
  SceneObject& lane = group.add_child("Lane");
  auto& path = lane.add_component<TrafficPath>();
  // The corners become child objects of the lane. They must exist before length() and point_at()
  // are called below, because nothing else here gives the path its shape.
  const Vec3 corners[] = {{0, 0, 0}, {0, 0, kLoopZ}, {kLoopX, 0, kLoopZ}, {kLoopX, 0, 0}};
  // Names built with += (GCC 12 warns falsely on "literal" + string in Release).
  for (int i = 0; i < 4; ++i) {
    std::string name = "P";
    lane.add_child(name += std::to_string(i)).transform().set_local_position(corners[i]);
  }
  SceneObject& walk = group.add_child("Walk");
  auto& walk_path = walk.add_component<TrafficPath>();
  // Runs 4 m outside the lane on all sides: 108 x 208 m, a loop of 632 m, so 20 pedestrians start
  // about 31.6 m apart.
  const Vec3 walk_corners[] = {{-4, 0, -4}, {-4, 0, kLoopZ + 4}, {kLoopX + 4, 0, kLoopZ + 4}, {kLoopX + 4, 0, -4}};
  for (int i = 0; i < 4; ++i) {
    std::string name = "W";
    walk.add_child(name += std::to_string(i)).transform().set_local_position(walk_corners[i]);
  }

  for (int i = 0; i < kTrafficCars; ++i) {
    SceneObject& car = engine.resources().instantiate("Vehicles/Traffic_Car", scene, &group);
    // Spreads the cars evenly along the lane: car 5 of 20 gets 600 * 5 / 20 = 150 m, which is
    // still on the first side, at (0, 0, 150).
    const float s = path.length() * static_cast<float>(i) / kTrafficCars;
    car.transform().set_position(path.point_at(s));
    const Vec3 d = path.direction_at(s);
    // Yaw is measured from +z towards +x, hence atan2(x, z): a lane running along +z gives 0
    // degrees, one along +x gives 90.
    car.transform().set_euler_angles({0.0f, glm::degrees(std::atan2(d.x, d.z)), 0.0f});
    car.get_component<TrafficCar>()->path = path;
  }
  for (int i = 0; i < kPedestrians; ++i) {
    SceneObject& p = engine.resources().instantiate("Demo/Pedestrian", scene, &group);
    p.transform().set_position(walk_path.point_at(walk_path.length() * static_cast<float>(i) / kPedestrians));
    p.get_component<Pedestrian>()->path = walk_path;
  }
  // The player car on the ground inside the loop, driving in circles.
  VehicleController& player = scene.system<SceneVehicles>().spawn("Vehicles/Demo_Car", {50, 0, 100}, Quat(1, 0, 0, 0));
  player.externally_controlled = true;
  // The inputs are set once and not touched again in these benchmarks, so warm-up and timed steps
  // run with the same throttle and steering.
  player.throttle_input = 0.3f;
  player.steer_input = 0.5f;
}

// One fixed step as the engine runs it: every on_physics_step, then the world.
void BM_FixedStepOurLayer(benchmark::State& state) {
  Engine engine(content());
  Scene& scene = engine.new_scene("Bench");
  build_town(engine, scene);
  for (int i = 0; i < 120; ++i) engine.step(Time::fixed_dt);  // settled and moving
  PhysicsWorld& world = scene.system<PhysicsWorld>();
  for (auto _ : state) {
    // Does the physics part of a frame by hand to leave on_frame out of the time. Components come
    // before the world, so what they set in on_physics_step is used by the same step.
    for (Component* c : scene.component_order())
      if (c->is_active_and_enabled()) c->on_physics_step();
    world.fixed_step(Time::fixed_dt);
  }
  // Reported for comparison with the bare world below, which holds 42 bodies: the ground, the
  // chassis and 40 movers.
  state.counters["bodies"] = static_cast<double>(world.bodies().size());
}
BENCHMARK(BM_FixedStepOurLayer)->Unit(benchmark::kMicrosecond);

// A whole frame at 60 frames per second (one fixed step plus every on_frame).
void BM_FrameWithTraffic(benchmark::State& state) {
  Engine engine(content());
  Scene& scene = engine.new_scene("Bench");
  build_town(engine, scene);
  // The same warm-up as in BM_FixedStepOurLayer, so both start timing from a comparable state of
  // the town.
  for (int i = 0; i < 120; ++i) engine.step(Time::fixed_dt);
  for (auto _ : state) engine.step(Time::fixed_dt);
}
BENCHMARK(BM_FrameWithTraffic)->Unit(benchmark::kMicrosecond);

// The same bodies in a bare Bullet world: the ground, a chassis on a raycast
// vehicle with four wheels, and 40 kinematic boxes moved every substep.
void BM_FixedStepBareBullet(benchmark::State& state) {
  // The world keeps pointers to these four objects, so they are declared before it and destroyed
  // after it.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -9.81f, 0));

  // Bullet takes half extents, so this is the same 400 x 1 x 400 m ground that build_town makes.
  btBoxShape ground_shape(btVector3(200, 0.5f, 200));
  // A mass of 0 makes the body static.
  btRigidBody ground(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &ground_shape));
  ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(50, -0.5f, 100)));
  world.addRigidBody(&ground);

  btBoxShape chassis_box(btVector3(0.9f, 0.55f, 2.15f));
  btCompoundShape chassis_shape;
  // A body's origin is its centre of mass. Shifting the box up 0.35 and back 0.1 inside the
  // compound leaves the mass low in the car, which makes it harder to tip over.
  chassis_shape.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.35f, -0.1f)), &chassis_box);
  btVector3 inertia;
  chassis_shape.calculateLocalInertia(1300, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(1300, nullptr, &chassis_shape, inertia);
  // There is no motion state to supply a starting pose, so it is given here.
  info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(50, 0.5f, 100));
  btRigidBody chassis(info);
  // Without this, Bullet could put a slow chassis to sleep and skip its work, which would make the
  // baseline look cheaper.
  chassis.setActivationState(DISABLE_DEACTIVATION);
  world.addRigidBody(&chassis);
  btDefaultVehicleRaycaster raycaster(&world);
  btRaycastVehicle::btVehicleTuning tuning;
  tuning.m_suspensionStiffness = 30;
  tuning.m_maxSuspensionForce = 100000;
  btRaycastVehicle vehicle(tuning, &chassis, &raycaster);
  // Axis indices for right, up and forward: x, y and z.
  vehicle.setCoordinateSystem(0, 1, 2);
  // The wheels are given relative to the chassis model, so z takes the same -0.1 shift as the box:
  // 1.35 becomes 1.25 and -1.3 becomes -1.4. The front-wheel flag tests z before the shift.
  for (float x : {-0.8f, 0.8f})
    for (float z : {1.35f, -1.3f})
      vehicle.addWheel(btVector3(x, 0.13f, z - 0.1f), btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.3f, 0.33f, tuning, z > 0);
  // As an action, the vehicle is updated, wheel rays included, inside stepSimulation.
  world.addAction(&vehicle);

  btBoxShape car_shape(btVector3(0.9f, 0.7f, 2.1f));
  btBoxShape walker_shape(btVector3(0.25f, 0.9f, 0.2f));
  // The world stores raw pointers to the bodies; holding them through unique_ptr keeps their
  // addresses fixed while the vector grows.
  std::vector<std::unique_ptr<btRigidBody>> movers;
  for (int i = 0; i < kTrafficCars + kPedestrians; ++i) {
    btRigidBody::btRigidBodyConstructionInfo k(0, nullptr, i < kTrafficCars ? &car_shape : &walker_shape);
    auto b = std::make_unique<btRigidBody>(k);
    // Kinematic bodies go where the code puts them: they can push the chassis but are not pushed
    // back.
    b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    b->setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(b.get());
    movers.push_back(std::move(b));
  }
  double t = 0.0;
  auto step = [&] {
    for (int sub = 0; sub < 2; ++sub) {
      t += 1.0 / 120.0;
      for (std::size_t i = 0; i < movers.size(); ++i) {
        // 0.157 is about 2 pi / 40, so the 40 movers stand evenly around a circle of radius 80. At
        // 0.05 radians per second they travel at 4 m/s.
        const double a = t * 0.05 + static_cast<double>(i) * 0.157;
        const btVector3 p(50 + 80 * static_cast<float>(std::cos(a)), i < kTrafficCars ? 0.8f : 0.9f,
                          100 + 80 * static_cast<float>(std::sin(a)));
        movers[i]->setWorldTransform(btTransform(btQuaternion(btVector3(0, 1, 0), static_cast<float>(-a)), p));
      }
      vehicle.applyEngineForce(2000, 0);
      vehicle.applyEngineForce(2000, 1);
      vehicle.setSteeringValue(0.3f, 0);
      vehicle.setSteeringValue(0.3f, 1);
      // With 0 as the maximum number of substeps Bullet advances once by exactly the time given,
      // so two passes make 1/60 s, like one fixed step of the engine.
      world.stepSimulation(1.0f / 120.0f, 0);
    }
  };
  for (int i = 0; i < 120; ++i) step();
  for (auto _ : state) step();
  // Locals are destroyed in reverse order, bodies before the world. Taking them out first leaves
  // the world no pointers to dead objects when its own destructor runs.
  for (auto& b : movers) world.removeRigidBody(b.get());
  world.removeAction(&vehicle);
  world.removeRigidBody(&chassis);
  world.removeRigidBody(&ground);
}
BENCHMARK(BM_FixedStepBareBullet)->Unit(benchmark::kMicrosecond);

}  // namespace
