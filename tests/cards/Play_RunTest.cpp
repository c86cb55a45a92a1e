// The built game played headless, as a player would: the autopilot round
// the whole loop of play from an empty save; a script that loses a drive,
// tries it again, restarts it from the pause panel and goes back through the
// garage and the cards, each time into a drive whose car moves under the gas;
// and SHOW ME's demo of a lost level.
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/Run_Command.h"
#include "support/Temp_Folder.h"
#include "support/Trace_Lines.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const std::string app = std::string(CURBSIDE_BINARY_DIR) + "/curbside";

class Play_Run : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(app)) GTEST_SKIP() << "the executable is not built";
  }
  test::Command_Result run(const std::string& args) {
    return test::run_command(app + " --content " CURBSIDE_SOURCE_DIR "/content --headless --save-dir " +
                             (folder.path() / "save").string() + " --trace " + trace().string() + " " + args +
                             " 2>/dev/null");
  }
  fs::path trace() const { return folder.path() / "trace.jsonl"; }
  std::vector<json> lines() const { return test::trace_lines(trace()); }

  test::Temp_Folder folder{"curbside-play"};
};

TEST_F(Play_Run, TheAutopilotPlaysTenDrivesRoundTheWholeLoopFromAnEmptySave) {
  // About fourteen drives: the tutorial, its cash card, the garage, then
  // cards, drive and rewards over and over. Frames of 1/30 s (two physics
  // steps each) keep the run short under the sanitizers.
  const auto r = run("--autopilot --seed 13 --fixed-dt 0.0333333 --frames 18000");
  ASSERT_EQ(r.code, 0) << r.out;
  int wins = 0, drives = 0, cash = 0, missions = 0, spent = 0, dollars_gained = 0;
  bool dealt = false, tutorial_collected = false;
  std::map<std::string, int> cards;
  std::vector<std::string> scenes;
  // The turn sign of this drive: the point it shows, its direction, and the
  // frame of the last pass (the sign turns to the next point in that frame).
  int sign_point = -1, sign_direction = -1, passes = 0;
  json last_pass;
  for (const json& e : lines()) {
    const std::string event = e.value("event", "");
    if (event == "fault") ADD_FAILURE() << e.dump();
    if (event == "scene_active") scenes.push_back(e["scene"]);
    if (event == "card_deal") dealt = true;
    if (event == "turn_sign") {
      sign_point = e["index"];
      sign_direction = e["direction"];
      if (sign_point > 0) {
        EXPECT_EQ(last_pass.value("index", -1), sign_point - 1) << e.dump();
        EXPECT_EQ(last_pass.value("frame", -1), e["frame"]) << "the sign turns as the point is passed";
      }
    }
    if (event == "turn_point") {
      last_pass = e;
      ++passes;
    }
    if (event == "win") {
      EXPECT_EQ(sign_direction, 8) << "the last sign before a win is the parking place's";
    }
    if (event == "level_start") {
      sign_point = sign_direction = -1;
      ++drives;
      if (!e["tutorial"].get<bool>()) {
        EXPECT_TRUE(dealt) << "a drive without a deal, frame " << e["frame"];
      }
      dealt = false;
    }
    if (event == "reward" && e["kind"] == "cash") {
      cash += e["amount"].get<int>();
      if (drives == 1) tutorial_collected = e["amount"] == 100;
    }
    if (event == "mission_collect") missions += e["dollars"].get<int>();
    if (event == "purchase" && e["ok"].get<bool>() && e["currency"] == "dollars") spent += e["cost"].get<int>();
    if (event == "store_write") {
      const std::string key = e["key"];
      if (key == "Dollar_Count" && !e["old"].is_null()) dollars_gained += e["new"].get<int>() - e["old"].get<int>();
      if (key.find("_Card_Count") != std::string::npos) cards[key] = e["new"].get<int>();
    }
    if (event == "win" || event == "loss") {
      wins += event == "win";
      int total = 0;
      for (const auto& [key, count] : cards) {
        EXPECT_GE(count, 0) << key << " after drive " << drives;
        total += count;
      }
      EXPECT_EQ(total, 5) << "after drive " << drives;
    }
  }
  EXPECT_GE(wins, 10);
  EXPECT_GE(passes, 2 * wins);
  EXPECT_TRUE(tutorial_collected) << "the tutorial pays its 100 dollars";
  ASSERT_GE(scenes.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(scenes.begin(), scenes.begin() + 6),
            (std::vector<std::string>{"Loading", "Map", "Win_Scene", "Garage", "Card_Scene_1", "Map"}));
  EXPECT_GT(missions, 0) << "the garage's autopilot collects the first missions";
  EXPECT_EQ(dollars_gained, cash + missions - spent)
      << "the balance grows by exactly the prizes and the missions' prizes, less the cars bought";
}

TEST_F(Play_Run, TryAgainAndRestartDriveTheSameLevelAndTheGarageLeadsThroughTheCardsIntoADriveThatMoves) {
  // The countdown of difficulty 1, level 0 is 75 s: the car stands until it
  // runs out. Times are seconds since start, the clock of the script.
  const fs::path script = folder.path() / "play.script";
  std::ofstream(script) << "78 tap Try_Again_Button\n"
                           "80 press Gas 3\n"
                           "84 tap Pause_Button\n"
                           "85 tap Restart_Button\n"
                           "87 press Gas 3\n"
                           "91 tap Pause_Button\n"
                           "92 tap Garage_Button\n"
                           "93 tap Play_Button\n"
                           "95.5 tap Back\n"
                           "100 press Gas 3\n"
                           "104 quit\n";
  const auto r = run("--store-set is_Tutorial_played_new=int:1 --store-set Selected_Level_Difficulty=int:1 "
                     "--level-index 0 --scene Map --script " +
                     script.string());
  ASSERT_EQ(r.code, 0) << r.out;
  std::vector<std::string> scenes;
  std::vector<double> map_starts;
  std::vector<std::pair<double, double>> speeds;  // time, km/h
  std::vector<json> starts;
  int losses = 0, retries = 0, restarts = 0;
  for (const json& e : lines()) {
    const std::string event = e.value("event", "");
    if (event == "fault") ADD_FAILURE() << e.dump();
    if (event == "loss") ++losses;
    if (event == "retry" || event == "restart") {
      ++(event == "retry" ? retries : restarts);
      EXPECT_EQ(e["difficulty"], 1);
      EXPECT_EQ(e["level"], 0);
    }
    if (event == "level_start") starts.push_back(e);
    if (event == "scene_active") {
      scenes.push_back(e["scene"]);
      if (e["scene"] == "Map") map_starts.push_back(e["t"]);
    }
    if (event == "car") speeds.emplace_back(e["t"].get<double>(), e["kmh"].get<double>());
  }
  EXPECT_EQ(losses, 1);
  EXPECT_EQ(retries, 1);
  EXPECT_EQ(restarts, 1);
  EXPECT_EQ(scenes, (std::vector<std::string>{"Map", "Map", "Map", "Garage", "Card_Scene_1", "Map"}));
  ASSERT_EQ(starts.size(), 4u);
  for (std::size_t k = 1; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(starts[k]["difficulty"], 1) << "TRY AGAIN and RESTART drive the same level";
    EXPECT_EQ(starts[k]["index"], 0);
    EXPECT_EQ(starts[k]["demo"], false);
  }
  ASSERT_EQ(map_starts.size(), 4u);
  // In each drive after the first, the car gets going under the gas.
  for (std::size_t k = 1; k < map_starts.size(); ++k) {
    SCOPED_TRACE(k);
    const double until = k + 1 < map_starts.size() ? map_starts[k + 1] : 1e9;
    double fastest = 0.0;
    for (const auto& [t, kmh] : speeds)
      if (t > map_starts[k] && t < until) fastest = std::max(fastest, kmh);
    EXPECT_GT(fastest, 10.0);
  }
}

TEST_F(Play_Run, ShowMesDemoWinsTheLostLevelChangesNoSavedKeyAndHandsItBackEvenWhenClosedMidway) {
  const std::string level = "--store-set is_Tutorial_played_new=int:1 --store-set Selected_Level_Difficulty=int:1 "
                            "--level-index 0 --scene Map --fixed-dt 0.0333333 ";
  const fs::path script = folder.path() / "play.script";
  // A loss at difficulty 1 moves no card: what the save holds after it...
  std::ofstream(script) << "77 quit\n";
  ASSERT_EQ(run(level + "--script " + script.string()).code, 0);
  const auto before = run("--print-store");
  ASSERT_EQ(before.code, 0);
  // ...it still holds after another loss, the demo and the start of the
  // player's own drive.
  std::ofstream(script) << "77 tap Show_Me_Button\n"
                           "125 quit\n";
  ASSERT_EQ(run(level + "--script " + script.string()).code, 0);
  const auto trace_lines = lines();
  const auto after = run("--print-store");
  EXPECT_EQ(after.out, before.out);
  std::vector<json> starts, ends;
  for (const json& e : trace_lines) {
    const std::string event = e.value("event", "");
    if (event == "fault" || event == "win") ADD_FAILURE() << e.dump();
    if (event == "level_start") starts.push_back(e);
    if (event == "show_me_end") ends.push_back(e);
  }
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0]["won"], true);
  ASSERT_EQ(starts.size(), 3u);
  EXPECT_EQ(starts[1]["demo"], true);
  EXPECT_EQ(starts[2]["demo"], false);
  for (const json& s : starts) {
    EXPECT_EQ(s["difficulty"], 1);
    EXPECT_EQ(s["index"], 0);
  }

  // Closed in the middle of a demo: the save is as it was, and the next
  // start drives as a player, not as a demo.
  std::ofstream(script) << "77 tap Show_Me_Button\n"
                           "95 quit\n";
  ASSERT_EQ(run(level + "--script " + script.string()).code, 0);
  EXPECT_EQ(run("--print-store").out, before.out);
  ASSERT_EQ(run(level + "--frames 30").code, 0);
  starts.clear();
  for (const json& e : lines())
    if (e.value("event", "") == "level_start") starts.push_back(e);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0]["demo"], false);
}

}  // namespace
