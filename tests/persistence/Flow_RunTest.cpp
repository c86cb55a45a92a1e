// The built game, run headless on a save folder as a player's launches
// would: where a first launch and a later one end up, what the save holds
// after them, and a scripted walk through every scene.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "Save_Fixture.h"
#include "persistence/Save_Manager.h"
#include "support/Run_Command.h"

namespace {

namespace fs = std::filesystem;
using persistence_test::Temp_Folder;
using persistence_test::trace_events;

const std::string app = std::string(CURBSIDE_BINARY_DIR) + "/curbside";

test::Command_Result run(const std::string& args) {
  return test::run_command(app + " --content " CURBSIDE_SOURCE_DIR "/content " + args + " 2>/dev/null");
}

class Flow_Run : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(app)) GTEST_SKIP() << "the executable is not built";
  }
  std::string save() const { return " --headless --save-dir " + (folder.path() / "save").string(); }
  std::string trace_option() const { return " --trace " + trace().string(); }
  fs::path trace() const { return folder.path() / "trace.jsonl"; }

  // Names and positions of the scenes that became active, in order.
  std::vector<std::pair<std::string, int>> scenes_activated() const {
    std::vector<std::pair<std::string, int>> out;
    for (const auto& e : trace_events(trace(), "scene_active"))
      out.emplace_back(e["scene"].get<std::string>(), e["position"].get<int>());
    return out;
  }

  Temp_Folder folder;
};

using Scenes = std::vector<std::pair<std::string, int>>;

TEST_F(Flow_Run, AFirstLaunchGoesStraightToTheDriveAndSavesExactlyTheFirstRunValues) {
  auto r = run(save() + " --until-scene Map" + trace_option());
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(scenes_activated(), (Scenes{{"Loading", 0}, {"Map", 3}}));

  r = run(save() + " --print-store");
  ASSERT_EQ(r.code, 0);
  std::vector<std::string> expected;
  for (const auto& v : Save_Manager::First_Run_Values) {
    expected.push_back(std::string(v.key) + (v.is_float ? "\tfloat\t" : "\tint\t") +
                       (v.is_float ? "0" : std::to_string(v.int_value)));
  }
  std::sort(expected.begin(), expected.end());
  std::string text;
  for (const auto& line : expected) text += line + "\n";
  EXPECT_EQ(r.out, text);
}

TEST_F(Flow_Run, ALaunchAfterTheTutorialPassesTheRoutingSceneOnItsWay) {
  struct Case {
    const char* flags;
    Scenes scenes;
  };
  const Case cases[] = {
      {" --store-set tutorialfinished=int:1 --store-set is_Tutorial_played_new=int:1 --until-scene Garage",
       {{"Loading", 0}, {"Main_Menu", 1}, {"Garage", 2}}},
      {" --store-set tutorialfinished=int:1 --until-scene Map", {{"Loading", 0}, {"Main_Menu", 1}, {"Map", 3}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    fs::remove_all(folder.path() / "save");
    const auto r = run(save() + c.flags + trace_option());
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(scenes_activated(), c.scenes);
  }
}

TEST_F(Flow_Run, ADriveStartedStraightInTheDrivingSceneFindsTheFirstRunValuesAndCanBeWon) {
  // Starting past the loading scene must not leave the save unseeded: without
  // "Is_Blocks_Exist" the level would come up with no route and no place.
  auto r = run(save() + " --store-set is_Tutorial_played_new=int:1 --store-set Selected_Level_Difficulty=int:3" +
               " --scene Map --autopilot --until-scene Win_Scene" + trace_option());
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(scenes_activated(), (Scenes{{"Map", 3}, {"Win_Scene", 5}}));
  const auto starts = trace_events(trace(), "level_start");
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0]["difficulty"], 3);
  EXPECT_FALSE(trace_events(trace(), "turn_point").empty());
  const auto wins = trace_events(trace(), "win");
  ASSERT_EQ(wins.size(), 1u);
  EXPECT_TRUE(wins[0]["in_time"].get<bool>());

  const auto stored = run(save() + " --print-store");
  for (const auto& v : Save_Manager::First_Run_Values)
    EXPECT_NE(stored.out.find(std::string(v.key) + "\t"), std::string::npos) << v.key;
  EXPECT_NE(stored.out.find("Selected_Level_Difficulty\tint\t3\n"), std::string::npos) << "the run's own value kept";
}

TEST_F(Flow_Run, AScriptWalksTheWholeChainFromAnEmptySave) {
  // One tap every half second, well after each scene has come up; a card
  // ("Back") once the deal has brought it in, and the next tap once the
  // drive has loaded, two seconds after the pick. The win scene is reached
  // by parking, which the session's scripted drive shows.
  const std::vector<std::pair<const char*, double>> taps = {
      {"Skip_Tutorial", 0.5}, {"Play_Button", 0.5},         {"Garage_Button", 0.5}, {"Play_Button", 1.5},
      {"Back", 3.0},          {"Pause_Button", 0.5}, {"Garage_Button", 0.5}, {"Play_Button", 1.5},
      {"Back", 3.0},          {"Pause_Button", 0.5}, {"Garage_Button", 0.5}};
  const fs::path script = folder.path() / "walk.script";
  {
    std::ofstream out(script);
    double t = 0.5;
    for (const auto& [control, wait_after] : taps) {
      out << t << " tap " << control << "\n";
      t += wait_after;
    }
    out << t << " quit\n";
  }
  const auto r = run(save() + " --script " + script.string() + trace_option());
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(scenes_activated(), (Scenes{{"Loading", 0},
                                        {"Map", 3},
                                        {"Garage", 2},
                                        {"Card_Scene_1", 4},
                                        {"Garage", 2},
                                        {"Card_Scene_1", 4},
                                        {"Map", 3},
                                        {"Garage", 2},
                                        {"Card_Scene_1", 4},
                                        {"Map", 3},
                                        {"Garage", 2}}));
  EXPECT_TRUE(trace_events(trace(), "fault").empty());

  const auto stored = run(save() + " --print-store");
  EXPECT_NE(stored.out.find("is_Tutorial_played_new\tint\t1\n"), std::string::npos) << stored.out;
}

}  // namespace
