// The spawner: the chosen car at the level's start, painted with its stored paint.
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/NamedColors.h"
#include "platform/resources/Resources.h"
#include "platform/vehicle/SceneVehicles.h"
#include "session/Session_Fixture.h"
#include "session/Vexa_Spawner.h"

namespace session_test {
namespace {

using nlohmann::json;
using platform::Color;

// Paint colours of car n: colour k is (n / 10, k / 10, 0.5).
Color paint(int car, int k) { return Color(car / 10.0f, k / 10.0f, 0.5f, 1.0f); }
// The index goes into blue while red and green stay at 0.9, so stripe(2) is (0.9, 0.9, 0.2). Car
// 3's paints have red 0.3, so a body paint put on the stripe, or the other way round, cannot pass
// as correct.
Color stripe(int k) { return Color(0.9f, 0.9f, k / 10.0f, 1.0f); }
json color_json(const Color& c) { return json::array({c.r, c.g, c.b, c.a}); }

// Builds a garage of numbered cars whose every paint has a different colour, so a drawn colour
// identifies both the car and the stored index. Tests fill the store first, then call load_map and
// step, because the spawner reads its choice from there and the car appears only with the step.
class Vexa_SpawnerTest : public Session_Fixture {
 protected:
  Vexa_SpawnerTest() : Session_Fixture(true) {
    stand_in_car = false;
    json list = json::array();
    // The loop includes Extra_Spawn_Entry itself. Each car's place in the list equals the number
    // in its name, so a stored Selected_Car_Index of 5 must give "Car_5".
    for (int car = 0; car <= Vexa_Spawner::Extra_Spawn_Entry; ++car) {
      list.push_back("Cars/Car_" + std::to_string(car));
      write_resource("Cars/Car_" + std::to_string(car), car_template(car));
      json colors = json::array();
      for (int k = 0; k < 4; ++k) colors.push_back(color_json(paint(car, k)));
      // The two-colour car has a record of another class with two separate lists, one for the body
      // and one for the stripe. All other cars have a single list of four paints, with valid
      // indices 0 to 3.
      if (car == Vexa_Spawner::Two_Color_Car_Index) {
        json stripes = json::array();
        for (int k = 0; k < 4; ++k) stripes.push_back(color_json(stripe(k)));
        write_resource(Vexa_Spawner::Paint_Record_Path(car),
                       {{"class", "Garage_Cars_2_color_SO_Base_Class"}, {"Unlocked_Colors_1", colors},
                        {"Unlocked_Colors_2", stripes}, {"Color_Costs_1", {0, 10, 20, 30}},
                        {"Color_Costs_2", {0, 5, 5, 5}}});
      } else {
        write_resource(Vexa_Spawner::Paint_Record_Path(car), {{"class", "Garage_Cars_1_color_SO_Base_Class"},
                                                             {"Colors", colors},
                                                             {"Purchase_Cost", {0, 100, 200, 300}}});
      }
    }
    write_resource("Vehicles/Vehicle_List", {{"class", "VehicleList"}, {"vehicles", list}});
    // Adds the spawner to the scene under the name that spawner() looks up. A test that replaces
    // this hook has to call the old one too, or there is no spawner.
    extra = [](platform::Scene& s) { s.create_object("Spawner").add_component<Vexa_Spawner>(); };
  }

  // A small car: body, glass and (car 3) a stripe; a hidden spare body part
  // with a "Body" material of its own, which no paint reaches.
  static json car_template(int car) {
    json materials = json::array({{{"name", "Body"}, {"color", {1, 1, 1}}}, {{"name", "Glass"}, {"color", {0.2, 0.2, 0.2}}}});
    // Only the two-colour car has this material, so drawn() returns clear when asked for "White
    // Line" on another car.
    if (car == Vexa_Spawner::Two_Color_Car_Index) materials.push_back({{"name", "White Line"}, {"color", {1, 1, 1}}});
    json wheels = json::array();
    json children = json::array();
    const char* names[] = {"Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR"};
    // The first two wheels are the front axle, which steers and drives, and odd indices are on the
    // right. For i = 1 this gives Wheel_FR at (0.8, 0.33, 1.3).
    for (int i = 0; i < 4; ++i) {
      wheels.push_back({{"model", names[i]}, {"radius", 0.33}, {"steer", i < 2}, {"power", i < 2}});
      children.push_back({{"name", names[i]}, {"position", {i % 2 ? 0.8 : -0.8, 0.33, i < 2 ? 1.3 : -1.3}}});
    }
    children.push_back({{"name", "Body"},
                        {"components", {{{"type", "MeshDrawer"}, {"materials", materials},
                                         {"parts", {{{"shape", "box"}, {"size", {1.8, 0.6, 4.2}}}}}}}}});
    children.push_back({{"name", "Spare"},
                        {"active", false},
                        {"components", {{{"type", "MeshDrawer"}, {"materials", {{{"name", "Body"}, {"color", {1, 1, 1}}}}},
                                         {"parts", {{{"shape", "box"}, {"size", {1, 1, 1}}}}}}}}});
    for (const char* corner : {"FL_Park_Check", "FR_Park_Check", "RL_Park_Check", "RR_Park_Check"})
      children.push_back({{"name", corner}});
    return {{"template",
             {{"name", "Car_" + std::to_string(car)},
              {"tag", "Player"},
              {"components",
               {{{"type", "RigidBody"}, {"mass", 1200}},
                {{"type", "Collider"}, {"center", {0, 0.8, 0}}, {"size", {1.8, 1.1, 4.2}}},
                {{"type", "Vexa_CarControllerV3"}, {"wheels", wheels}}}},
              {"children", children}}}};
  }

  // Tests rely on the order of this list: front() is the first car spawned and back() the latest.
  std::vector<platform::VehicleController*> cars() const {
    return engine.scene().system<platform::SceneVehicles>().vehicles();
  }
  // Dereferences the lookup without a check, so the scene must already be loaded.
  Vexa_Spawner& spawner() const { return *engine.scene().find("Spawner")->get_component<Vexa_Spawner>(); }
  // The colour a car's renderer draws for a material name, or clear.
  static Color drawn(const SceneObject& car, const std::string& part, const std::string& material) {
    // Reads the shared material, so the result is the same whether the colour was set on the car
    // or on the template it shares. The part must exist and carry a MeshDrawer; only a missing
    // material name is tolerated.
    const auto* drawer = car.find_descendant(part)->get_component<platform::MeshDrawer>();
    for (int i = 0; i < drawer->material_count(); ++i)
      if (drawer->shared_material(i)->name == material) return drawer->shared_material(i)->color;
    return platform::colors::clear;
  }
  static void expect_color(const Color& actual, const Color& expected, const std::string& what) {
    EXPECT_TRUE(platform::colors::same(actual, expected))
        << what << ": " << actual.r << " " << actual.g << " " << actual.b << " " << actual.a;
  }
};

// One stored choice and the start it should lead to. The line value is stored and checked only for
// the two-colour car.
struct Spawn_Case {
  const char* name;
  bool tutorial;
  int difficulty;
  int car;
  int body;  // stored paint index ("Car_Color_<n>" or "Car_Color_3_Main")
  int line;  // "Car_Color_3_Line"
};
// How gtest shows the parameter (in listings and in failures).
void PrintTo(const Spawn_Case& c, std::ostream* os) { *os << c.name; }

class Vexa_SpawnerCaseTest : public Vexa_SpawnerTest, public ::testing::WithParamInterface<Spawn_Case> {};

TEST_P(Vexa_SpawnerCaseTest, TheStoredCarStartsAtTheLevelsSpawnPointInItsStoredPaint) {
  const Spawn_Case& c = GetParam();
  if (!c.tutorial) {
    store.set_int("is_Tutorial_played_new", 1);
    store.set_int("Selected_Level_Difficulty", c.difficulty);
  }
  store.set_int("Selected_Car_Index", c.car);
  store.set_int(Save_Keys::Car_Owned(c.car), 1);
  if (c.car == Vexa_Spawner::Two_Color_Car_Index) {
    store.set_int("Car_Color_3_Main", c.body);
    store.set_int("Car_Color_3_Line", c.line);
  } else {
    store.set_int("Car_Color_" + std::to_string(c.car), c.body);
  }
  // Level 3/1 turned a quarter, so rotation is checked too.
  extra = [old = extra](platform::Scene& s) {
    old(s);
    s.find_including_inactive("Spawn_Points")->child(4).child(1).transform().set_euler_angles(Vec3(0, 90, 0));
  };
  auto& m = load_map();
  EXPECT_TRUE(cars().empty());
  step();

  ASSERT_EQ(cars().size(), 1u);
  auto* car = dynamic_cast<Vexa_CarControllerV3*>(cars().front());
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->object().name(), "Car_" + std::to_string(c.car));
  EXPECT_EQ(m.activePlayerVehicle.get(), car);
  EXPECT_TRUE(car->is_player());
  EXPECT_TRUE(car->can_control);
  EXPECT_TRUE(car->engine_running);
  EXPECT_EQ(spawner().selectedIndex, c.car);
  EXPECT_EQ(spawner().SceneManager.get(), &m);

  const SceneObject& start = level(Spawn_Points, m.Current_Level, m.selected_level_index);
  EXPECT_EQ(m.Current_Level, c.tutorial ? 0 : c.difficulty);
  const Vec3 at = car->transform().position();
  EXPECT_NEAR(at.x, start.transform().position().x, 0.01f);
  EXPECT_NEAR(at.z, start.transform().position().z, 0.01f);
  EXPECT_NEAR(glm::dot(car->transform().rotation(), start.transform().rotation()), 1.0f, 1e-3f);

  expect_color(drawn(car->object(), "Body", "Body"), paint(c.car, c.body), "Body");
  expect_color(drawn(car->object(), "Body", "Glass"), Color(0.2f, 0.2f, 0.2f, 1.0f), "Glass");
  expect_color(drawn(car->object(), "Spare", "Body"), Color(1.0f), "hidden part");
  if (c.car == Vexa_Spawner::Two_Color_Car_Index)
    expect_color(drawn(car->object(), "Body", "White Line"), stripe(c.line), "White Line");
}

// The two-colour case uses different indices, 1 and 2, so swapping the two keys would show: the
// body must be (0.3, 0.1, 0.5) and the stripe (0.9, 0.9, 0.2).
INSTANTIATE_TEST_SUITE_P(Cases, Vexa_SpawnerCaseTest,
                         ::testing::Values(Spawn_Case{"Car2AtLevel4", false, 4, 2, 3, 0},
                                           Spawn_Case{"TwoColourCar", false, 1, 3, 1, 2},
                                           Spawn_Case{"TutorialFirstCar", true, 0, 0, 0, 0},
                                           Spawn_Case{"LastGarageCar", false, 5, 7, 2, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Vexa_SpawnerTest, ThePaintIsSetOnTheTemplateThatTheCarShares) {
  store.set_int("Selected_Car_Index", 1);
  store.set_int("Car_2", 1);
  store.set_int("Car_Color_1", 2);
  load_map();
  step();
  const SceneObject& t = engine.resources().prototype("Cars/Car_1");
  expect_color(drawn(t, "Body", "Body"), paint(1, 2), "template Body");
  EXPECT_FALSE(cars().front()->object().find_descendant("Body")->get_component<platform::MeshDrawer>()->has_own_material(0));
}

// A hand-edited save: a paint index outside its list shows the first
// colour, as the garage does, and a car the player does not own (or that
// does not exist) is not driven: the first car is. One warning each.
TEST_F(Vexa_SpawnerTest, ABadPaintIndexShowsTheFirstColourAndACarNotOwnedGivesWayToTheFirst) {
  struct Case {
    const char* name;
    int selected;
    bool owned;
    std::vector<std::pair<std::string, int>> paint;
    int driven;
    Color body, line;
    const char* warning;
  };
  const Case cases[] = {
      {"paint 9 of 4", 2, true, {{"Car_Color_2", 9}}, 2, paint(2, 0), {}, "paint index 9 is outside the 4 colours"},
      {"stripe -1", 3, true, {{"Car_Color_3_Main", 2}, {"Car_Color_3_Line", -1}}, 3, paint(3, 2), stripe(0),
       "paint index -1 is outside the 4 colours of Unlocked_Colors_2"},
      {"car 7 not owned", 7, false, {{"Car_Color_0", 1}}, 0, paint(0, 1), {}, "Selected_Car_Index 7 is not a car"},
      {"no car 40", 40, false, {}, 0, paint(0, 0), {}, "Selected_Car_Index 40 is not a car"},
      {"no car -2", -2, false, {}, 0, paint(0, 0), {}, "Selected_Car_Index -2 is not a car"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store.erase_all();
    Save_Manager::Set_Save_System(engine);
    store.set_int("Selected_Car_Index", c.selected);
    if (c.owned) store.set_int(Save_Keys::Car_Owned(c.selected), 1);
    for (const auto& [key, index] : c.paint) store.set_int(key, index);
    testing::internal::CaptureStderr();
    auto& m = load_map();
    step();
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_EQ(cars().size(), 1u);
    const SceneObject& car = cars().front()->object();
    EXPECT_EQ(car.name(), "Car_" + std::to_string(c.driven));
    EXPECT_EQ(spawner().selectedIndex, c.driven);
    EXPECT_EQ(m.activePlayerVehicle.get(), cars().front());
    expect_color(drawn(car, "Body", "Body"), c.body, "Body");
    if (c.driven == Vexa_Spawner::Two_Color_Car_Index) expect_color(drawn(car, "Body", "White Line"), c.line, "stripe");
    std::size_t warnings = 0;
    for (auto at = log.find(c.warning); at != std::string::npos; at = log.find(c.warning, at + 1)) ++warnings;
    EXPECT_EQ(warnings, 1u) << log;
    EXPECT_EQ(store.get_int("Selected_Car_Index"), c.selected) << "the save is left as it is";
    // (The small scene lacks parts that other components fault on.)
    for (const auto& fault : trace("fault"))
      EXPECT_EQ(fault.value("place", "").find("Spawner"), std::string::npos) << fault.dump();
    const auto spawned = trace("player_car");
    ASSERT_FALSE(spawned.empty());
    EXPECT_EQ(spawned.back()["car"], c.driven);
  }
}

TEST_F(Vexa_SpawnerTest, SpawnNextPointWalksTheRootsChildrenThenStops) {
  levels = {1, 1, 1, 1, 1, 1};
  load_map();
  step();
  auto& sp = spawner();
  SceneObject& points = root(Spawn_Points);
  ASSERT_EQ(points.child_count(), 6);
  // Gives children 1 to 5 positions of their own, so a car's x tells which child it was spawned
  // at. Child 0 is left alone because the walk begins at child 1.
  for (int i = 1; i < 6; ++i) points.child(i).transform().set_position(Vec3(-50.0f * i, 0.0f, 30.0f));
  for (int call = 1; call <= 7; ++call) {
    sp.Spawn_Next_Point();
    EXPECT_EQ(sp.spawn_point_counter, call);
    const auto all = cars();
    // One car comes from the first step and one from each of the first five calls. Call 3 makes
    // four cars with the newest at x = -150; calls 6 and 7 still raise the counter but leave the
    // total at six.
    ASSERT_EQ(all.size(), static_cast<std::size_t>(1 + std::min(call, 5))) << "call " << call;
    if (call <= 5) {
      EXPECT_EQ(all.back()->object().name(), "Car_8");
      EXPECT_NEAR(all.back()->transform().position().x, -50.0f * call, 0.01f);
      EXPECT_EQ(manager().activePlayerVehicle.get(), all.back());
    }
  }
  EXPECT_FALSE(sp.Is_There_More_Points());
}

TEST_F(Vexa_SpawnerTest, SpawnSelectedPointOnlyAtAnExistingChild) {
  load_map();
  step();
  auto& sp = spawner();
  root(Spawn_Points).child(2).transform().set_position(Vec3(7.0f, 0.0f, 9.0f));
  // Covers a negative index, the first one past six children and one far beyond; none of them may
  // add a car.
  for (int index : {-1, 6, 40}) sp.Spawn_Selected_Point(index);
  EXPECT_EQ(cars().size(), 1u);
  sp.Spawn_Selected_Point(2);
  ASSERT_EQ(cars().size(), 2u);
  EXPECT_EQ(cars().back()->object().name(), "Car_8");
  EXPECT_NEAR(cars().back()->transform().position().x, 7.0f, 0.01f);
}

TEST_F(Vexa_SpawnerTest, StartObjectSpawnsTheStoredCarAtTheRoot) {
  store.set_int("Selected_Car_Index", 5);
  store.set_int("Car_6", 1);
  load_map();
  root(Spawn_Points).transform().set_position(Vec3(3.0f, 0.0f, -4.0f));
  step();
  spawner().Start_Object();
  ASSERT_EQ(cars().size(), 2u);
  EXPECT_EQ(cars().back()->object().name(), "Car_5");
  EXPECT_NEAR(cars().back()->transform().position().z, -4.0f, 0.01f);
}

}  // namespace
}  // namespace session_test
