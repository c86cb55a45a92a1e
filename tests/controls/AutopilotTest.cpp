// The autopilot: the legs it plans into a bay and into a slot, giving way to
// traffic in its lane, and the proof that every level of the driving scene
// can be won: a drive from each level's spawn through the on-screen controls
// and the lever that passes the turn points in order and parks before the
// countdown runs out.
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/Json_Files.h"
#include "support/Temp_Folder.h"
#include "support/Trace_Lines.h"
#include "controls/Autopilot.h"
#include "controls/Vexa_CarControllerV3.h"
#include "persistence/Save_Manager.h"
#include "platform/core/Engine.h"
#include "platform/core/LaunchOptions.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Trace.h"
#include "platform/store/PreferenceStore.h"
#include "platform/traffic/TrafficCar.h"
#include "platform/traffic/TrafficGroup.h"
#include "session/Time_Manager.h"
#include "session/Vexa_SceneManager.h"

namespace {

namespace fs = std::filesystem;
using platform::Vec2;
using enum Turn_Direction;

constexpr float Wheelbase = 2.6f;

float distance(Vec2 a, Vec2 b) { return glm::distance(a, b); }
// Where a leg stops: its path ends with a short run-out for the steering to aim at.
Vec2 stop_of(const Autopilot::Leg& leg) { return leg.path[leg.path.size() - 2]; }
Vec2 last_heading(const Autopilot::Leg& leg) {
  const Vec2 d = stop_of(leg) - leg.path[leg.path.size() - 3];
  return d / glm::length(d);
}

TEST(Autopilot_Plan, IntoABayItDrivesForwardAndStopsWithTheCarCentredFacingIn) {
  Autopilot pilot;
  // North up a street to an intersection, then east along an aisle to a bay
  // on its north side.
  const Vec2 place{30.0f, 12.0f}, in{0.0f, 1.0f};
  auto legs = pilot.Plan({1.75f, -60.0f}, {0.0f, 1.0f}, Wheelbase, false, {{0.0f, 0.0f}, place}, {Right, Park}, place, in, {3.4f, 6.0f});
  ASSERT_EQ(legs.size(), 1u);
  EXPECT_FALSE(legs[0].reverse);
  EXPECT_LT(distance(stop_of(legs[0]), place - in * (Wheelbase / 2)), 1e-3f) << "the rear axle half a wheelbase behind the centre";
  EXPECT_GT(glm::dot(last_heading(legs[0]), in), 0.999f) << "straight into the bay";
  // The corner is taken in the right-hand lane, not on the centre line.
  EXPECT_NEAR(legs[0].path[1].x, pilot.lane_offset, 0.1f);
  EXPECT_NEAR(legs[0].path[1].y, -pilot.lane_offset, 0.1f);
}

TEST(Autopilot_Plan, IntoASlotAlongTheStreetItStopsBesideItAndBacksIn) {
  Autopilot pilot;
  const Vec2 along{1.0f, 0.0f}, slot{40.0f, -5.0f};  // heading east, the slot on the right
  auto legs = pilot.Plan({-30.0f, -1.75f}, along, Wheelbase, false, {{0.0f, 0.0f}, slot}, {Ahead, Park}, slot, along, {3.0f, 7.0f});
  ASSERT_EQ(legs.size(), 2u);
  EXPECT_FALSE(legs[0].reverse);
  EXPECT_TRUE(legs[1].reverse);
  EXPECT_GT(stop_of(legs[0]).x, slot.x + 3.0f) << "it stops ahead of the slot";
  EXPECT_NEAR(stop_of(legs[0]).y, -pilot.lane_offset, 0.05f) << "still in its lane";
  const Vec2 parked = stop_of(legs[1]);
  EXPECT_NEAR(parked.x, slot.x - Wheelbase / 2, 1e-3f);
  EXPECT_NEAR(parked.y, slot.y - pilot.slot_bias, 1e-3f) << "on the slot's line, a little toward the kerb";
  EXPECT_GT(glm::dot(last_heading(legs[1]), -along), 0.99f) << "backing in straight";
}

TEST(Autopilot_Plan, AStartInReverseBacksOutFirstAndTurnsTowardTheRoute) {
  Autopilot pilot;
  // Parked nose-in facing north; the route goes on to the east.
  auto legs = pilot.Plan({0.0f, 0.0f}, {0.0f, 1.0f}, Wheelbase, true, {{-12.0f, -10.0f}, {40.0f, -10.0f}, {40.0f, -40.0f}},
                         {Reverse, Right, Right}, {30.0f, -48.0f}, {0.0f, -1.0f}, {3.0f, 7.0f});
  ASSERT_EQ(legs.size(), 2u);
  EXPECT_TRUE(legs[0].reverse);
  EXPECT_LT(stop_of(legs[0]).y, -5.0f) << "out of the bay";
  EXPECT_GT(glm::dot(last_heading(legs[0]), Vec2(-1.0f, 0.0f)), 0.99f) << "the rear swung west, so the car faces east";
  EXPECT_FALSE(legs[1].reverse);
}

TEST(Autopilot_Plan, AtAReverseTurnPointItPassesTheBayAndBacksInFacingOut) {
  Autopilot pilot;
  // East into an aisle; the bay on its north side; the route's last point,
  // past the bay, says reverse.
  const Vec2 place{20.0f, 8.0f}, in{0.0f, 1.0f};
  auto legs = pilot.Plan({-20.0f, 0.0f}, {1.0f, 0.0f}, Wheelbase, false, {{0.0f, 0.0f}, {30.0f, 0.0f}, place},
                         {Ahead, Reverse, Park}, place, in, {3.4f, 6.0f});
  ASSERT_EQ(legs.size(), 2u);
  EXPECT_FALSE(legs[0].reverse);
  EXPECT_GT(stop_of(legs[0]).x, place.x + 3.0f) << "it stops past the bay";
  EXPECT_TRUE(legs[1].reverse);
  EXPECT_LT(distance(stop_of(legs[1]), place + in * (Wheelbase / 2)), 1e-3f) << "the rear axle deep in the bay";
  EXPECT_GT(glm::dot(last_heading(legs[1]), in), 0.999f) << "backing straight in, so the car faces out";
}

TEST(Autopilot_Plan, AtAUTurnItTurnsRoundInThreeMovesAndDrivesBackInTheOtherLane) {
  Autopilot pilot;
  // North up a street that ends past (0, 0), back south, into a bay to the west.
  const Vec2 place{-30.0f, -68.0f}, in{0.0f, -1.0f};
  auto legs = pilot.Plan({0.0f, -60.0f}, {0.0f, 1.0f}, Wheelbase, false, {{0.0f, 0.0f}, {0.0f, -60.0f}, place},
                         {U_Turn, Right, Park}, place, in, {3.4f, 6.0f});
  ASSERT_EQ(legs.size(), 4u);
  EXPECT_EQ((std::vector<bool>{legs[0].reverse, legs[1].reverse, legs[2].reverse, legs[3].reverse}),
            (std::vector<bool>{false, false, true, false}));
  EXPECT_LT(distance(stop_of(legs[0]), {pilot.turn_round_offset, 0.0f}), 1e-3f) << "it starts by the near kerb";
  EXPECT_LT(last_heading(legs[1]).x, -0.9f) << "the first move turns it left across the street";
  EXPECT_GT(stop_of(legs[2]).x, stop_of(legs[1]).x + 2.0f) << "the second backs toward the near kerb";
  const auto& back = legs[3].path;
  EXPECT_TRUE(std::any_of(back.begin(), back.end(), [&](Vec2 p) { return distance(p, {-pilot.lane_offset, -10.0f}) < 1e-3f; }))
      << "and the third joins the right-hand lane of the way back";
  EXPECT_LT(distance(stop_of(legs[3]), place - in * (Wheelbase / 2)), 1e-3f);
}

TEST(Autopilot_Plan, AStartInReverseWithTheWayAheadDrivesOnWithoutBackingOut) {
  Autopilot pilot;
  // Standing in an aisle facing east with the lever in R, as the tutorial starts.
  const Vec2 place{-38.4f, 117.0f};
  auto legs = pilot.Plan({-63.3f, 134.75f}, {1.0f, 0.0f}, Wheelbase, true, {{-14.0f, 134.75f}, {-14.0f, 105.25f}, place},
                         {Right, Right, Park}, place, {0.0f, 1.0f}, {4.8f, 7.6f});
  ASSERT_EQ(legs.size(), 1u);
  EXPECT_FALSE(legs[0].reverse);
}

// --- Every level, driven ------------------------------------------------------------

// A fresh folder per test, removed afterwards.
struct Temp_Folder : test::Temp_Folder {
  Temp_Folder() : test::Temp_Folder("curbside-autopilot") {}
};
struct Level {
  int difficulty;
  int index;
};
// How gtest shows the parameter (in listings and in failures).
void PrintTo(const Level& level, std::ostream* os) {
  *os << "difficulty " << level.difficulty << ", level " << level.index;
}

// The driving scene with the autopilot on, on a freshly seeded save.
class Level_Drive : public ::testing::Test {
 protected:
  Level_Drive() {
    store.open(folder.path() / "save");
    Save_Manager::Set_Save_System(engine);
    engine.launch_options().autopilot = true;
  }
  ~Level_Drive() override { platform::Trace::close(); }

  // Loads the driving scene on `level`, its index fixed by the launch options.
  Vexa_SceneManager* load(Level level) {
    if (level.difficulty > 0) {
      store.set_int("is_Tutorial_played_new", 1);
      store.set_int("Selected_Level_Difficulty", level.difficulty);
    }
    engine.launch_options().level_index = level.index;
    if (!engine.load_scene_now("Map")) return nullptr;
    Vexa_SceneManager* manager = engine.scene().find_component<Vexa_SceneManager>();
    if (!manager) return nullptr;
    EXPECT_EQ(manager->Current_Level, level.difficulty);
    EXPECT_EQ(manager->selected_level_index, level.index);
    return manager;
  }

  std::vector<nlohmann::json> trace_events() {
    platform::Trace::close();
    return test::trace_lines(folder.path() / "trace.jsonl");
  }

  Temp_Folder folder;
  platform::Engine engine{platform::EngineConfig{CURBSIDE_SOURCE_DIR "/content", 2}};
  platform::PreferenceStore& store = engine.store();
};

class Autopilot_Drive : public Level_Drive, public ::testing::WithParamInterface<Level> {};

TEST_P(Autopilot_Drive, WinsInTimePassingTheTurnPointsInOrder) {
  const Level level = GetParam();
  Vexa_SceneManager* manager = load(level);
  ASSERT_NE(manager, nullptr);
  ASSERT_FALSE(HasFailure());
  const int turn_points = static_cast<int>(manager->Current_level_Park_Place_Turn_Points.size());
  ASSERT_GE(turn_points, 1);
  auto* limits = engine.scene().find_component<Time_Manager>();
  const int limit = level.difficulty == 0 ? 99 : limits->Limit(level.difficulty, level.index);

  platform::Trace::open((folder.path() / "trace.jsonl").string());
  constexpr float dt = 1.0f / 60.0f;
  int frames = 0;
  while (engine.scene().name() == "Map" && frames < (limit + 5) * 60) {
    engine.step(dt);
    ++frames;
  }
  EXPECT_EQ(engine.scene().name(), "Win_Scene") << "not parked after " << frames * dt << " s";

  std::vector<int> passed;
  bool won_in_time = false;
  for (const auto& e : trace_events()) {
    const std::string event = e.value("event", "");
    if (event == "turn_point") passed.push_back(e.value("index", -1));
    if (event == "win") won_in_time = e.value("in_time", false);
    if (event == "loss") ADD_FAILURE() << "the countdown ran out";
  }
  std::vector<int> in_order;
  for (int k = 0; k < turn_points; ++k) in_order.push_back(k);
  EXPECT_EQ(passed, in_order);
  EXPECT_TRUE(won_in_time);
  EXPECT_LE(frames * dt, static_cast<float>(limit));
}

TEST_F(Level_Drive, GivesWayToTrafficAheadAndGoesOnOnceTheWayIsClear) {
  Vexa_SceneManager* manager = load({1, 1});
  ASSERT_NE(manager, nullptr);
  constexpr float dt = 1.0f / 60.0f;
  for (int i = 0; i < 90; ++i) engine.step(dt);
  auto& car = manager->activePlayerVehicle->object();
  ASSERT_GT(manager->activePlayerVehicle->speed_kmh(), 5.0f) << "on its way along the first street";

  // The traffic stands still; one of its cars is put in the lane 20 m ahead,
  // facing the same way, as a queue would be.
  for (auto* group : engine.scene().find_components<platform::TrafficGroup>()) group->set_enabled(false);
  auto traffic = engine.scene().find_components<platform::TrafficCar>();
  ASSERT_FALSE(traffic.empty());
  auto& blocker = traffic.front()->object();
  const platform::Vec3 forward = car.transform().forward();
  blocker.transform().set_rotation(car.transform().rotation());
  blocker.transform().set_position(car.transform().position() + forward * 20.0f);

  // Bumper to bumper: the centres' distance less both half lengths.
  auto gap = [&] {
    return glm::dot(blocker.transform().position() - car.transform().position(), forward) - 2.3f - 2.2f;
  };
  float closest = 1e9f;
  for (int i = 0; i < 8 * 60; ++i) {
    engine.step(dt);
    closest = std::min(closest, gap());
  }
  EXPECT_LT(manager->activePlayerVehicle->speed_kmh(), 0.5f) << "waiting behind it";
  EXPECT_GT(closest, 1.0f) << "it stopped short";
  EXPECT_LT(closest, 6.0f) << "not far short either";

  blocker.set_active(false);
  int frames = 0;
  while (engine.scene().name() == "Map" && frames < 60 * 60) {
    engine.step(dt);
    ++frames;
  }
  EXPECT_EQ(engine.scene().name(), "Win_Scene") << "it went on and parked";
}

TEST_F(Level_Drive, LiftsItsFingersWhenItsSceneGoesSoTheNextDriveIsWonToo) {
  // The engine's touches outlive a scene, and the next scene's controls
  // ignore a finger that was already down: one left on the steering wheel
  // would leave the next drive unable to steer.
  constexpr float dt = 1.0f / 60.0f;
  for (int drive = 0; drive < 2; ++drive) {
    SCOPED_TRACE(drive);
    ASSERT_NE(load({1, 0}), nullptr);
    int frames = 0;
    while (engine.scene().name() == "Map" && frames < 90 * 60) {
      engine.step(dt);
      ++frames;
    }
    ASSERT_EQ(engine.scene().name(), "Win_Scene") << "not parked after " << frames * dt << " s";
    EXPECT_TRUE(engine.input().touches().empty()) << "a finger is still down";
  }
}

// Every level file of the content, so a new level is driven too.
std::vector<Level> content_levels() {
  std::vector<Level> out;
  for (const auto& entry : fs::directory_iterator(CURBSIDE_SOURCE_DIR "/content/levels")) {
    if (entry.path().extension() != ".json") continue;
    const auto j = test::json_from_file(entry.path());
    if (j.is_discarded()) continue;  // the content test reports a broken level file
    out.push_back({j.value("difficulty", -1), j.value("index", -1)});
  }
  std::sort(out.begin(), out.end(), [](Level a, Level b) {
    return a.difficulty != b.difficulty ? a.difficulty < b.difficulty : a.index < b.index;
  });
  return out;
}

INSTANTIATE_TEST_SUITE_P(Every_Level, Autopilot_Drive, ::testing::ValuesIn(content_levels()),
                         [](const ::testing::TestParamInfo<Level>& i) {
                           return "Difficulty_" + std::to_string(i.param.difficulty) + "_Level_" +
                                  std::to_string(i.param.index);
                         });

}  // namespace
