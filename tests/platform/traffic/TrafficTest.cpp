// Traffic: cars round a lane loop at town speed, braking for what is ahead
// and going on when it is gone; walkers on paths; only an active group moves;
// the player's car collides with traffic; CarControl drives a mover by axes.
#include <gtest/gtest.h>

#include <cmath>

#include "support/Track_Fixture.h"
#include "platform/physics/ContactListener.h"
#include "platform/resources/Resources.h"
#include "platform/traffic/CarControl.h"
#include "platform/traffic/CarMover.h"
#include "platform/traffic/Pedestrian.h"
#include "platform/traffic/TrafficCar.h"
#include "platform/traffic/TrafficGroup.h"
#include "platform/traffic/TrafficPath.h"

using namespace platform;

namespace {

// A rectangular loop of 80 x 40 m driven clockwise seen from above (+z, then
// +x, then -z, then -x), in a traffic group.
struct TrafficTest : test::Track_Fixture {
  SceneObject& group_object = scene.create_object("Traffic");
  TrafficGroup& group = group_object.add_component<TrafficGroup>();
  SceneObject& lane_object = group_object.add_child("Lane");
  TrafficPath& lane = lane_object.add_component<TrafficPath>();

  TrafficTest() {
    const Vec3 corners[] = {{0, 0, 0}, {0, 0, 80}, {40, 0, 80}, {40, 0, 0}};
    int i = 0;
    for (const Vec3& c : corners) lane_object.add_child("P" + std::to_string(i++)).transform().set_local_position(c);
  }
  TrafficCar& traffic_car(Vec3 at, float yaw = 0.0f) {
    SceneObject& c = engine.resources().instantiate("Vehicles/Traffic_Car", scene, &lane_object);
    // Waypoints are the lane's children: keep the car out of their list.
    c.set_parent(&group_object);
    c.transform().set_position(at);
    c.transform().set_euler_angles({0, yaw, 0});
    auto& t = *c.get_component<TrafficCar>();
    t.path = lane;
    return t;
  }
  SceneObject& block(Vec3 at) {
    SceneObject& b = scene.create_object("Block");
    b.transform().set_local_position(at + Vec3(0, 0.75f, 0));
    b.add_component<Collider>().size = {3.0f, 1.5f, 1.0f};
    return b;
  }
};

struct Bumps : Component, ContactListener {
  int hits = 0;
  void on_contact_begin(const Contact&) override { ++hits; }
};

}  // namespace

TEST_F(TrafficTest, ACarGoesRoundItsLoopAtTownSpeedAndStaysOnTheLane) {
  TrafficCar& car_a = traffic_car({0, 0, 10});
  frames(1);
  EXPECT_NEAR(lane.length(), 240.0f, 1e-3f);
  float fastest = 0.0f, worst_offset = 0.0f;
  const float start = car_a.distance_along_path();
  float travelled = 0.0f, last = start;
  for (int i = 0; i < 60 * 60; ++i) {
    frames(1);
    const Vec3 p = car_a.transform().position();
    const float s = car_a.distance_along_path();
    float ds = s - last;
    if (ds < -100.0f) ds += lane.length();
    travelled += ds;
    last = s;
    fastest = std::max(fastest, car_a.get_component<CarMover>()->speed_kmh());
    if (i > 120) worst_offset = std::max(worst_offset, glm::length(p - lane.point_at(s)));
  }
  // A minute at up to 30 km/h, slowing for the four corners: one and a half laps.
  EXPECT_GT(travelled, 1.5f * lane.length());
  EXPECT_NEAR(fastest, group.speed_kmh, 1.0f);
  EXPECT_LT(worst_offset, 3.0f) << "it cuts corners a little, no more";
}

// Something on the lane: the car stops keep_distance short of it, waits,
// and drives on once it is gone. The thing may be a block or the player's car.
TEST_F(TrafficTest, ACarStopsBehindAnObstacleAndGoesOnOnceItIsRemoved) {
  for (bool player : {false, true}) {
    SCOPED_TRACE(player ? "the player's car" : "a block");
    TrafficCar& t = traffic_car({0, 0, 5});
    SceneObject* obstacle = nullptr;
    if (player) {
      obstacle = &spawn({0, 0, 45}).object();
      drive_by_hand();
    } else {
      obstacle = &block({0, 0, 45});
    }
    seconds(15.0f);
    const float front = t.transform().position().z + 2.1f;
    const float back = player ? 45.0f - 2.15f : 44.5f;
    EXPECT_TRUE(t.waiting());
    EXPECT_LT(t.get_component<CarMover>()->speed(), 0.05f);
    EXPECT_NEAR(back - front, group.keep_distance, 1.0f);
    const Vec3 stopped = t.transform().position();
    seconds(3.0f);
    EXPECT_LT(glm::length(t.transform().position() - stopped), 0.01f);
    if (player) {
      // The player drives off round the corner.
      car->transform().set_position({60, 0, 45});
    } else {
      scene.destroy(*obstacle);
    }
    seconds(5.0f);
    EXPECT_FALSE(t.waiting());
    EXPECT_GT(t.transform().position().z, stopped.z + 10.0f);
    scene.destroy(t.object());
    if (player) scene.destroy(car->object());
    frames(1);
  }
}

TEST_F(TrafficTest, AFollowingCarKeepsItsDistanceBehindASlowerOne) {
  TrafficCar& lead = traffic_car({0, 0, 30});
  lead.speed_kmh = 15.0f;
  TrafficCar& follower = traffic_car({0, 0, 5});
  float closest = 1e9f;
  for (int i = 0; i < 15 * 60; ++i) {
    frames(1);
    closest = std::min(closest, lead.distance_along_path() - follower.distance_along_path() - 4.2f);
  }
  EXPECT_GT(closest, group.keep_distance - 0.5f);
  EXPECT_NEAR(follower.get_component<CarMover>()->speed_kmh(), lead.get_component<CarMover>()->speed_kmh(), 2.5f);
}

TEST_F(TrafficTest, AnInactiveGroupDoesNotMoveUntilItIsActivated) {
  TrafficCar& t = traffic_car({0, 0, 5});
  SceneObject& walker = engine.resources().instantiate("Demo/Pedestrian", scene, &group_object);
  walker.get_component<Pedestrian>()->path = lane;
  walker.transform().set_position({40, 0, 40});
  group_object.set_active(false);
  const Vec3 car_at = t.transform().position();
  const Vec3 walker_at = walker.transform().position();
  seconds(3.0f);
  EXPECT_EQ(t.transform().position(), car_at);
  EXPECT_EQ(walker.transform().position(), walker_at);
  // Switched off, the group takes no part in the physics either.
  EXPECT_FALSE(scene.system<PhysicsWorld>().ray_cast(Ray{{0, 1, -5}, {0, 0, 1}}, 20.0f));
  group_object.set_active(true);
  seconds(3.0f);
  EXPECT_GT(glm::length(t.transform().position() - car_at), 5.0f);
  EXPECT_GT(glm::length(walker.transform().position() - walker_at), 2.0f);
}

TEST_F(TrafficTest, PedestriansWalkTheirPathAndWaitForWhatIsInTheirWay) {
  SceneObject& path_object = group_object.add_child("Walk");
  auto& walk = path_object.add_component<TrafficPath>();
  walk.closed = false;
  path_object.add_child("A").transform().set_local_position({-20, 0, -10});
  path_object.add_child("B").transform().set_local_position({-20, 0, -4});
  SceneObject& walker = engine.resources().instantiate("Demo/Pedestrian", scene, &group_object);
  auto& p = *walker.get_component<Pedestrian>();
  p.path = walk;
  walker.transform().set_position({-20, 0, -10});
  seconds(3.0f);
  EXPECT_NEAR(walker.transform().position().z, -10.0f + 3.0f * p.walk_speed, 0.1f);
  EXPECT_GT(walker.transform().forward().z, 0.99f);
  seconds(3.0f);  // turned at the end of the open path and coming back
  EXPECT_LT(walker.transform().forward().z, -0.99f);
  block({-20, 0, -8.5f});
  seconds(3.0f);
  EXPECT_TRUE(p.waiting());
  const float z = walker.transform().position().z;
  seconds(1.0f);
  EXPECT_EQ(walker.transform().position().z, z);
}

TEST_F(TrafficTest, PedestriansMeetingOnAPathStepPastEachOther) {
  SceneObject& path_object = group_object.add_child("Walk");
  auto& walk = path_object.add_component<TrafficPath>();
  walk.closed = false;
  path_object.add_child("A").transform().set_local_position({-20, 0, -10});
  path_object.add_child("B").transform().set_local_position({-20, 0, 10});
  auto walker = [&](float z) -> SceneObject& {
    SceneObject& w = engine.resources().instantiate("Demo/Pedestrian", scene, &group_object);
    w.get_component<Pedestrian>()->path = walk;
    w.transform().set_position({-20, 0, z});
    return w;
  };
  SceneObject& up = walker(-10.0f);
  SceneObject& down = walker(9.95f);  // turns at the path's end at once
  seconds(12.0f);
  EXPECT_GT(up.transform().position().z, 3.0f) << "past the middle, where they met";
  EXPECT_LT(down.transform().position().z, -3.0f);
}

// Traffic bodies are kinematic: the player's car runs into them and stops.
TEST_F(TrafficTest, ThePlayersCarCollidesWithTrafficCars) {
  TrafficCar& t = traffic_car({0, 0, 40});
  t.speed_kmh = 0.1f;  // stands (nearly)
  spawn({0, 0, 10});
  drive_by_hand();
  auto& bumps = car->object().add_component<Bumps>();
  set_pedals(0.4f, 0.0f);
  seconds(8.0f);
  EXPECT_GE(bumps.hits, 1);
  EXPECT_LT(position().z, t.transform().position().z - 4.0f) << "it must not pass through";
  EXPECT_LT(std::abs(t.transform().position().z - 40.0f), 1.5f);
}

TEST_F(TrafficTest, CarControlDrivesTheMoverFromTheAxes) {
  SceneObject& c = scene.create_object("Kart");
  auto& mover = c.add_component<CarMover>();
  c.add_component<CarControl>();
  engine.input().key_down("W");
  seconds(2.0f);
  EXPECT_NEAR(mover.speed(), 2.0f * mover.acceleration, 0.2f);
  EXPECT_GT(c.transform().position().z, 3.0f);
  engine.input().key_down("D");
  seconds(1.0f);
  EXPECT_GT(c.transform().forward().x, 0.3f) << "Horizontal +1 turns right";
  engine.input().key_up("W");
  engine.input().key_up("D");
  engine.input().key_down("S");  // brakes, then backs up
  seconds(1.5f);
  EXPECT_LT(mover.speed(), 0.0f);
  EXPECT_GE(mover.speed_kmh(), -mover.reverse_speed - 1e-3f);
}
