// Turn-point guidance of the session manager: the distance label, the
// direction picture and the pass test.
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "session/Turn_Direction.h"
#include "session/Session_Fixture.h"

namespace session_test {
namespace {

// The tutorial's route: point 0 at (0, 0, 200), point 1 at (0, 0, 400).
class Turn_GuidanceTest : public Session_Fixture {
 protected:
  Vexa_SceneManager& start() {
    auto& m = load_map();
    step();  // first frames
    return m;
  }
  SceneObject& point(int k) const { return *manager().Park_Place_Turn_Points_Container[static_cast<std::size_t>(k)]; }
  // Moves point k's pass marker out of reach, so the car can come close.
  void unreachable_marker(int k) { point(k).child(0).transform().set_position(Vec3(5000.0f, 0.0f, 5000.0f)); }
  // The car on the route's line, d units before point 0.
  void car_before_first_point(float d) { place_car(0.0f, 200.0f - d); }
};

TEST_F(Turn_GuidanceTest, TheLabelCountsDownInStepsOfTenInsideItsBands) {
  auto& m = start();
  unreachable_marker(0);
  struct Case {
    float d;
    const char* label;
    bool picture;
  };
  // One drive towards the point and a little way back.
  const Case drive[] = {
      {60.0f, "", false},  {51.0f, "", false},    {50.5f, "50", true}, {50.0f, "50", true}, {45.0f, "50", true},
      {40.5f, "40", true}, {35.0f, "40", true},   {30.5f, "30", true}, {25.0f, "30", true}, {20.5f, "20", true},
      {15.0f, "20", true}, {45.0f, "20", true},   {50.5f, "50", true}, {20.5f, "20", true}, {10.0f, "", false},
      {9.0f, "", false},   {10.5f, "", true},
  };
  for (const Case& c : drive) {
    SCOPED_TRACE("distance " + std::to_string(c.d));
    car_before_first_point(c.d);
    step();
    EXPECT_EQ(distance_label().text, c.label);
    EXPECT_EQ(direction_picture().active_self(), c.picture);
  }
  EXPECT_EQ(m.Current_level_Park_Place_Turn_Points_counter, 0);
}

TEST_F(Turn_GuidanceTest, APointNamedZeroKeepsThePictureWhenTheCarIsFar) {
  for (const char* name : {"0", "0_left", "5"}) {
    SCOPED_TRACE(name);
    const std::string n = name;
    extra = [n](platform::Scene& s) {
      s.find_including_inactive("Turn Points")->child(0).child(0).child(0).set_name(n);
    };
    start();
    unreachable_marker(0);
    car_before_first_point(30.5f);
    step();
    ASSERT_TRUE(direction_picture().active_self());
    car_before_first_point(80.0f);
    step();
    EXPECT_EQ(direction_picture().active_self(), n == "0");
    EXPECT_EQ(distance_label().text, "");
  }
}

TEST_F(Turn_GuidanceTest, TheDirectionNumberIsTheFirstCharacterOfTheName) {
  struct Case {
    const char* name;
    int direction;
  };
  for (const Case c : {Case{"7", 7}, Case{"7_right", 7}, Case{"0", 0}, Case{"9x", 9}, Case{"Left", 0},
                       Case{"-3", 0}, Case{"", 0}})
    EXPECT_EQ(static_cast<int>(Vexa_SceneManager::Direction_Of(c.name)), c.direction) << '"' << c.name << '"';
}

// The level tool names turn points ("6 Reverse") and the art tool paints
// their signs from one table; the game's numbers must be the same.
TEST(Turn_Direction, TheNumbersAreThoseOfTheToolsTable) {
  std::ifstream in(CURBSIDE_SOURCE_DIR "/tools/mapgen/levels.py");
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  const auto from = text.find("DIRECTION_WORDS = {");
  ASSERT_NE(from, std::string::npos);
  const std::string table = text.substr(from, text.find('}', from) - from);
  std::map<int, std::string> tools;
  // Entries `N: "Word"`, in order.
  for (std::size_t at = 0; (at = table.find_first_of("0123456789", at)) != std::string::npos;) {
    std::size_t digits = 0;
    const int number = std::stoi(table.substr(at), &digits);
    const auto open = table.find('"', at + digits), close = table.find('"', open + 1);
    ASSERT_NE(close, std::string::npos) << table;
    tools[number] = table.substr(open + 1, close - open - 1);
    at = close + 1;
  }
  using enum Turn_Direction;
  const std::map<int, std::string> game{
      {static_cast<int>(Ahead), "Ahead"},           {static_cast<int>(Left), "Left"},
      {static_cast<int>(Right), "Right"},           {static_cast<int>(Keep_Left), "Keep_Left"},
      {static_cast<int>(Keep_Right), "Keep_Right"}, {static_cast<int>(U_Turn), "U_Turn"},
      {static_cast<int>(Reverse), "Reverse"},       {static_cast<int>(Sharp_Left), "Sharp_Left"},
      {static_cast<int>(Park), "Park"},             {static_cast<int>(Sharp_Right), "Sharp_Right"}};
  EXPECT_EQ(tools, game);
}

TEST_F(Turn_GuidanceTest, ThePassTestIsStrictAndHorizontal) {
  auto& m = start();
  place_car(0.0f, 0.0f);
  struct Case {
    Vec3 marker;
    bool passed;
  };
  for (const Case c : {Case{Vec3(18.0f, 0.0f, 0.0f), false}, Case{Vec3(17.99f, 0.0f, 0.0f), true},
                       Case{Vec3(0.0f, 0.0f, -18.0f), false}, Case{Vec3(12.0f, 0.0f, 12.0f), true},
                       Case{Vec3(12.8f, 0.0f, 12.8f), false}, Case{Vec3(10.0f, 300.0f, 0.0f), true}}) {
    SCOPED_TRACE(testing::Message() << "marker at " << c.marker.x << ", " << c.marker.y << ", " << c.marker.z);
    SceneObject& turn = point(0);
    turn.child(0).transform().set_position(c.marker);
    EXPECT_EQ(m.check_all_points(turn), c.passed);
  }
  // A turn point without pass markers can never be passed; one of several
  // markers in reach is enough.
  SceneObject& bare = engine.scene().create_object("Bare");
  EXPECT_FALSE(m.check_all_points(bare));
  bare.add_child("Far").transform().set_position(Vec3(100.0f, 0.0f, 0.0f));
  bare.add_child("Near").transform().set_position(Vec3(1.0f, 0.0f, 1.0f));
  EXPECT_TRUE(m.check_all_points(bare));
}

TEST_F(Turn_GuidanceTest, PassingAPointHidesItAndMovesOnToTheNext) {
  auto& m = start();
  EXPECT_TRUE(point(0).active_self());
  EXPECT_TRUE(point(1).active_self());
  place_car(0.0f, 190.0f);  // within 18 of point 0's marker
  step();
  EXPECT_FALSE(point(0).active_self());
  EXPECT_TRUE(point(1).active_self());
  EXPECT_EQ(m.Current_level_Park_Place_Turn_Points_counter, 1);
  // The passed point still drove this frame's label: 10 units away.
  EXPECT_EQ(distance_label().text, "");
  step(5);  // far from point 1: nothing else passes
  EXPECT_EQ(m.Current_level_Park_Place_Turn_Points_counter, 1);
  place_car(0.0f, 395.0f);
  step();
  EXPECT_EQ(m.Current_level_Park_Place_Turn_Points_counter, 2);
  // The route is done: guidance stops and leaves the label as it was.
  distance_label().set_text("kept");
  place_car(0.0f, 0.0f);
  step(3);
  EXPECT_EQ(distance_label().text, "kept");
  const auto passes = trace("turn_point");
  ASSERT_EQ(passes.size(), 2u);
  EXPECT_EQ(passes[0]["index"], 0);
  EXPECT_EQ(passes[1]["index"], 1);
  EXPECT_EQ(passes[0]["banner"], 0);  // a car standing still earns no banner
}

TEST_F(Turn_GuidanceTest, PassingAPointTurnsTheSignToTheNextPointAtOnceAndCountsToIt) {
  auto& m = start();
  auto picture = [&] { return direction_picture().get_component<platform::Image>()->sprite; };
  EXPECT_EQ(picture(), "Turn Point Sprites/1");
  // A close turn: point 1 only 30 units after point 0, so the sign never
  // leaves the screen between the two.
  point(1).transform().set_position(Vec3(0.0f, 0.0f, 230.0f));
  m.Current_level_Park_Place_Turn_Points[1] = point(1).transform().position();
  struct Case {
    float z;
    const char* picture;
    const char* label;
  };
  const Case drive[] = {
      {169.5f, "Turn Point Sprites/1", "40"},  // first seen 30.5 from point 0: its ten
      {179.5f, "Turn Point Sprites/1", "20"},
      {185.0f, "Turn Point Sprites/2", "20"},  // passed at 15: the label still follows point 0 this frame
      {186.0f, "Turn Point Sprites/2", "50"},  // 44 from point 1: its own ten, not point 0's "20"
      {189.5f, "Turn Point Sprites/2", "40"},  // 40.5: counting down to point 1
      {199.5f, "Turn Point Sprites/2", "30"},
  };
  for (const Case& c : drive) {
    SCOPED_TRACE("car at z " + std::to_string(c.z));
    place_car(0.0f, c.z);
    step();
    EXPECT_TRUE(direction_picture().active_self());
    EXPECT_EQ(picture(), c.picture);
    EXPECT_EQ(distance_label().text, c.label);
  }
  place_car(0.0f, 228.0f);  // the last point passed: the sign keeps its picture
  step(2);
  EXPECT_EQ(picture(), "Turn Point Sprites/2");
  const auto signs = trace("turn_sign");
  ASSERT_EQ(signs.size(), 2u) << "one line per change: at the start, and at the pass";
  EXPECT_EQ(signs[0]["direction"], 1);
  EXPECT_EQ(signs[0]["index"], 0);
  EXPECT_EQ(signs[1]["direction"], 2);
  EXPECT_EQ(signs[1]["index"], 1);
}

TEST_F(Turn_GuidanceTest, TheLastDistanceLabelOfThatNameIsTheOneWritten) {
  extra = [](platform::Scene& s) {
    s.find("VexaCanvas")->add_child("Panel").add_child("Turn_Direction_Distance").add_component<platform::Text>();
  };
  auto& m = start();
  EXPECT_EQ(m.Turn_Direction_Distance->object().parent()->name(), "Panel");
}

TEST_F(Turn_GuidanceTest, WithoutAPlayerCarNoGuidanceRuns) {
  auto& m = start();
  m.activePlayerVehicle.reset();
  place_car(0.0f, 190.0f);
  step(3);
  EXPECT_EQ(m.Current_level_Park_Place_Turn_Points_counter, 0);
  EXPECT_TRUE(point(0).active_self());
}

TEST_F(Turn_GuidanceTest, PassingAtSpeedThrowsTheBannerOfItsLevel) {
  extra = [](platform::Scene& s) {
    SceneObject& car = *s.find("Player_Car");
    // Heavy enough that the car's own drag and rolling resistance do not
    // change the speed the test gives it.
    auto& body = car.add_component<platform::RigidBody>();
    body.use_gravity = false;
    body.mass = 1.0e7f;
    car.add_component<platform::Collider>().size = Vec3(2.0f, 1.0f, 4.0f);
  };
  struct Case {
    float kmh;
    int banner;
  };
  for (const Case c : {Case{40.0f, 0}, Case{60.0f, 1}, Case{80.0f, 2}, Case{95.0f, 3}}) {
    SCOPED_TRACE(std::to_string(c.kmh) + " km/h");
    start();
    // Straight at point 0 (z = 200) at a steady speed.
    place_car(0.0f, 150.0f);
    auto& body = *car_object().get_component<platform::RigidBody>();
    for (int i = 0; i < 600 && manager().Current_level_Park_Place_Turn_Points_counter == 0; ++i) {
      body.set_velocity(Vec3(0.0f, 0.0f, c.kmh / 3.6f));
      step();
    }
    EXPECT_NEAR(car().speed_kmh(), c.kmh, 0.5f);
    const auto passes = trace("turn_point");
    ASSERT_FALSE(passes.empty());
    EXPECT_EQ(passes.back()["banner"], c.banner);
  }
}

TEST_F(Turn_GuidanceTest, TurnBannersByPassingSpeedWithStrictBounds) {
  struct Case {
    float kmh;
    int banner;
  };
  for (const Case c : {Case{0.0f, 0}, Case{50.0f, 0}, Case{50.1f, 1}, Case{74.9f, 1}, Case{75.0f, 0},
                       Case{80.0f, 2}, Case{89.9f, 2}, Case{90.0f, 0}, Case{95.0f, 3}, Case{300.0f, 3}})
    EXPECT_EQ(Vexa_SceneManager::Turn_Banner_Level(c.kmh), c.banner) << c.kmh << " km/h";
}

}  // namespace
}  // namespace session_test
