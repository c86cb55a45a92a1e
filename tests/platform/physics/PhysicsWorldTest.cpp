// Physics on Bullet: trigger events, bounds, bodies in step with their
// transforms and their objects' lifetime, ray casts and contact events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactListener.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

using namespace platform;

namespace {

// Writes every trigger event it gets, with the other collider's tag.
struct TriggerLog : Component {
  std::vector<std::string>* log = nullptr;
  std::string label;
  void note(const char* what, Collider& other) { log->push_back(label + ":" + what + ":" + other.object().tag()); }
  void on_trigger_enter(Collider& o) override { note("enter", o); }
  void on_trigger_stay(Collider& o) override { note("stay", o); }
  void on_trigger_exit(Collider& o) override { note("exit", o); }
};

struct ContactLog : Component, ContactListener {
  std::vector<Contact> contacts;
  void on_contact_begin(const Contact& c) override { contacts.push_back(c); }
};

struct Moves : Component {
  Vec3 step{0.0f};
  void on_physics_step() override { transform().translate(step); }
};

int count(const std::vector<std::string>& log, const std::string& entry) {
  return static_cast<int>(std::count(log.begin(), log.end(), entry));
}

struct PhysicsWorldTest : ::testing::Test {
  Engine engine;
  Scene& scene = engine.new_scene("Physics");
  PhysicsWorld& world = scene.system<PhysicsWorld>();

  SceneObject& box(const std::string& name, Vec3 pos, Vec3 size, bool trigger = false) {
    SceneObject& o = scene.create_object(name);
    o.transform().set_local_position(pos);
    auto& c = o.add_component<Collider>();
    c.size = size;
    c.is_trigger = trigger;
    return o;
  }
  RigidBody& body(SceneObject& o, float mass, bool kinematic = false) {
    auto& b = o.add_component<RigidBody>();
    b.mass = mass;
    b.is_kinematic = kinematic;
    return b;
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) engine.step(Time::fixed_dt);
  }
};

}  // namespace

// A body crossing a trigger: one enter, a stay in every later step inside,
// one exit; both objects hear it and can read the other's tag.
TEST_F(PhysicsWorldTest, TriggerEnterStayExitForABodyCrossingIt) {
  for (bool kinematic : {false, true}) {
    SCOPED_TRACE(kinematic ? "kinematic" : "dynamic");
    Scene& s = engine.new_scene(kinematic ? "Kinematic" : "Dynamic");
    std::vector<std::string> log;
    SceneObject& zone = s.create_object("Zone");
    zone.set_tag("Finish");
    zone.add_component<Collider>().size = Vec3(2.0f);
    zone.get_component<Collider>()->is_trigger = true;
    auto& zl = zone.add_component<TriggerLog>();
    zl.log = &log;
    zl.label = "zone";

    SceneObject& car = s.create_object("Car");
    car.set_tag("Player");
    car.transform().set_local_position({-4.0f, 0.0f, 0.0f});
    car.add_component<Collider>().size = Vec3(1.0f);
    auto& rb = car.add_component<RigidBody>();
    rb.use_gravity = false;
    rb.is_kinematic = kinematic;
    auto& cl = car.add_component<TriggerLog>();
    cl.log = &log;
    cl.label = "car";
    // 6 m/s along +x: 3 m of overlap (2 m zone + 1 m car) take 30 steps.
    if (kinematic) car.add_component<Moves>().step = Vec3(0.1f, 0.0f, 0.0f);
    else rb.set_velocity({6.0f, 0.0f, 0.0f});

    for (int i = 0; i < 120; ++i) engine.step(Time::fixed_dt);

    EXPECT_EQ(count(log, "zone:enter:Player"), 1);
    EXPECT_EQ(count(log, "car:enter:Finish"), 1);
    EXPECT_EQ(count(log, "zone:exit:Player"), 1);
    EXPECT_EQ(count(log, "car:exit:Finish"), 1);
    const int stays = count(log, "zone:stay:Player");
    EXPECT_GE(stays, 28);
    EXPECT_LE(stays, 31);
    EXPECT_EQ(count(log, "car:stay:Finish"), stays);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "zone:enter:Player");
    EXPECT_EQ(log.back(), "car:exit:Finish");
    // Stays only between the enter and the exit.
    const auto first_stay = std::find(log.begin(), log.end(), "zone:stay:Player");
    const auto exit = std::find(log.begin(), log.end(), "zone:exit:Player");
    EXPECT_LT(first_stay, exit);
    EXPECT_EQ(std::find(exit, log.end(), "zone:stay:Player"), log.end());
    if (!kinematic) {
      EXPECT_NEAR(rb.velocity().x, 6.0f, 1e-3f);
    }
  }
}

TEST_F(PhysicsWorldTest, StaticSolidsDoNotReportToStaticTriggers) {
  std::vector<std::string> log;
  SceneObject& zone = box("Zone", {0, 0, 0}, Vec3(4.0f), true);
  auto& zl = zone.add_component<TriggerLog>();
  zl.log = &log;
  zl.label = "zone";
  box("Wall", {0.5f, 0, 0}, Vec3(1.0f));
  steps(5);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(world.overlap_count(), 0u);
}

// The footprint a rotated box gives is the box that encloses it.
TEST_F(PhysicsWorldTest, BoundsOfARotatedBoxAreTheEnclosingBox) {
  struct Case {
    Vec3 euler, size, scale, center;
    Vec3 expect_size;
  };
  const float d = 2.0f * std::sqrt(2.0f);  // a 2 x 2 square turned by 45 degrees
  const Case cases[] = {
      {{0, 0, 0}, {2, 1, 4}, {1, 1, 1}, {0, 0, 0}, {2, 1, 4}},
      {{0, 45, 0}, {2, 1, 2}, {1, 1, 1}, {0, 0, 0}, {d, 1, d}},
      {{0, 90, 0}, {2, 1, 4}, {1, 1, 1}, {0, 0, 0}, {4, 1, 2}},
      {{0, 45, 0}, {1, 1, 1}, {2, 1, 2}, {0, 0, 0}, {d, 1, d}},
      {{0, 0, 0}, {2, 2, 2}, {1, 1, 1}, {0, 0, 3}, {2, 2, 2}},
  };
  for (const Case& c : cases) {
    SceneObject& o = scene.create_object("Place");
    o.transform().set_local_position({10, 0, 5});
    o.transform().set_local_euler_angles(c.euler);
    o.transform().set_local_scale(c.scale);
    auto& col = o.add_component<Collider>();
    col.size = c.size;
    col.center = c.center;
    const Bounds b = col.bounds();
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(b.size()[i], c.expect_size[i], 1e-4f) << "axis " << i;
    const Vec3 center = Vec3(10, 0, 5) + o.transform().rotation() * (c.scale * c.center);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(b.center()[i], center[i], 1e-4f);
  }
}

TEST_F(PhysicsWorldTest, DynamicBodiesWriteTheirPoseBackAndFollowTransformsMovedByCode) {
  box("Ground", {0, -0.5f, 0}, {50, 1, 50});
  SceneObject& crate = box("Crate", {0, 3, 0}, Vec3(1.0f));
  auto& rb = body(crate, 10.0f);
  steps(20);
  EXPECT_LT(crate.transform().position().y, 3.0f);
  EXPECT_LT(rb.velocity().y, -1.0f);
  steps(180);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
  EXPECT_LT(glm::length(rb.velocity()), 0.01f);
  // Moving the transform moves the body: it falls again from there.
  crate.transform().set_position({5, 2, 0});
  steps(1);
  EXPECT_NEAR(crate.transform().position().x, 5.0f, 1e-3f);
  EXPECT_GT(crate.transform().position().y, 1.9f);
  steps(120);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsWorldTest, BodiesFollowActivationDeactivationAndDestruction) {
  SceneObject& ground = box("Ground", {0, -0.5f, 0}, {50, 1, 50});
  SceneObject& crate = box("Crate", {0, 0.5f, 0}, Vec3(1.0f));
  body(crate, 10.0f);
  steps(30);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
  EXPECT_EQ(world.bodies().size(), 1u);

  // Without its ground the crate falls; with the ground back it lands on it.
  ground.set_active(false);
  steps(10);
  EXPECT_LT(crate.transform().position().y, 0.4f);
  crate.transform().set_position({0, 2, 0});
  ground.set_active(true);
  steps(120);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);

  // An inactive body stays where it is; a destroyed one leaves the world.
  crate.set_active(false);
  EXPECT_TRUE(world.bodies().empty());
  ground.set_active(false);
  steps(10);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
  crate.set_active(true);
  EXPECT_EQ(world.bodies().size(), 1u);
  scene.destroy(crate);
  steps(1);
  EXPECT_TRUE(world.bodies().empty());
  EXPECT_TRUE(world.colliders().empty());  // the inactive ground takes no part either
}

// A collider that stops taking part ends its overlaps: the other side hears
// the exit at once, and a new enter when it comes back.
TEST_F(PhysicsWorldTest, DeactivatingOrDestroyingAColliderInsideATriggerEndsTheOverlap) {
  std::vector<std::string> log;
  SceneObject& zone = box("Zone", {0, 0, 0}, Vec3(4.0f), true);
  zone.set_tag("Zone");
  auto& zl = zone.add_component<TriggerLog>();
  zl.log = &log;
  zl.label = "zone";
  SceneObject& pickup = box("Pickup", {0, 0, 0}, Vec3(1.0f));
  pickup.set_tag("Player");
  body(pickup, 1.0f).use_gravity = false;
  steps(3);
  EXPECT_EQ(count(log, "zone:enter:Player"), 1);
  pickup.set_active(false);
  EXPECT_EQ(count(log, "zone:exit:Player"), 1);
  pickup.set_active(true);
  steps(2);
  EXPECT_EQ(count(log, "zone:enter:Player"), 2);
  scene.destroy(pickup);
  steps(1);
  EXPECT_EQ(count(log, "zone:exit:Player"), 2);
  steps(3);
  EXPECT_EQ(count(log, "zone:exit:Player"), 2);
}

TEST_F(PhysicsWorldTest, RayCastsHitTheNearestColliderWithoutADistanceLimit) {
  box("Near", {0, 0, 10}, Vec3(1.0f));
  box("Far", {0, 0, 20}, Vec3(1.0f));
  box("Zone", {0, 0, 5}, Vec3(1.0f), true);
  box("Distant", {0, 0, 5000}, Vec3(1.0f));
  // A camera at the origin looking along +z; the screen centre is straight ahead.
  auto& camera = scene.create_object("Camera").add_component<Camera>();
  camera.far_clip = 50.0f;  // the camera's drawing range does not limit picking
  const Vec2 centre = engine.input().screen_size() * 0.5f;
  auto hit = world.ray_cast_from_camera(camera, centre);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->object().name(), "Zone");
  QueryFilter solid;
  solid.hit_triggers = false;
  hit = world.ray_cast_from_camera(camera, centre, solid);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->object().name(), "Near");
  EXPECT_NEAR(hit->point.z, 9.5f, 1e-3f);
  EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
  // The right edge of the screen is to the right (+x); nothing is there.
  EXPECT_FALSE(world.ray_cast_from_camera(camera, {engine.input().screen_size().x, centre.y}));
  // Far beyond the others, with nothing between.
  hit = world.ray_cast(Ray{{0, 0, 30}, {0, 0, 1}});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->object().name(), "Distant");
  EXPECT_NEAR(hit->distance, 4969.5f, 0.5f);
  EXPECT_FALSE(world.ray_cast(Ray{{0, 0, 30}, {0, 0, 1}}, 100.0f));
}

TEST_F(PhysicsWorldTest, ARayHitsTheRightColliderOfABodyMadeOfSeveral) {
  SceneObject& car = box("Car", {0, 1, 0}, {2, 1, 4});
  body(car, 1000.0f).use_gravity = false;
  SceneObject& roof = car.add_child("Roof");
  roof.transform().set_local_position({0, 1, 0});
  roof.add_component<Collider>().size = {1.5f, 1.0f, 2.0f};
  auto hit = world.ray_cast(Ray{{0, 10, 0}, {0, -1, 0}});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->object().name(), "Roof");
  EXPECT_EQ(hit->body, car.get_component<RigidBody>());
  hit = world.ray_cast(Ray{{0.9f, 10, 1.5f}, {0, -1, 0}});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->object().name(), "Car");
  QueryFilter skip_car;
  skip_car.ignore = &car;
  EXPECT_FALSE(world.ray_cast(Ray{{0, 10, 0}, {0, -1, 0}}, 100.0f, skip_car));
}

TEST_F(PhysicsWorldTest, ContactBeginIsHeardOnceWithTheImpulseOfTheHit) {
  box("Ground", {0, -0.5f, 0}, {50, 1, 50});
  SceneObject& crate = box("Crate", {0, 2, 0}, Vec3(1.0f));
  body(crate, 10.0f);
  auto& log = crate.add_component<ContactLog>();
  steps(120);
  ASSERT_EQ(log.contacts.size(), 1u);
  const Contact& c = log.contacts.front();
  EXPECT_EQ(c.other->object().name(), "Ground");
  EXPECT_EQ(&c.own->object(), &crate);
  EXPECT_GT(c.impulse, 0.0f);
  EXPECT_GT(c.relative_speed, 3.0f);  // fell 1.5 m: about 5.4 m/s
  EXPECT_GT(c.normal.y, 0.9f);        // from the ground up towards the crate
}
