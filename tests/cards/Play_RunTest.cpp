// The built game played headless, as a player would: the autopilot round
// the whole loop of play from an empty save, and a script that loses a drive
// and pauses one, each time coming back through the cards into a drive whose
// car moves under the gas.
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
  for (const json& e : lines()) {
    const std::string event = e.value("event", "");
    if (event == "fault") ADD_FAILURE() << e.dump();
    if (event == "scene_active") scenes.push_back(e["scene"]);
    if (event == "card_deal") dealt = true;
    if (event == "level_start") {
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
  EXPECT_TRUE(tutorial_collected) << "the tutorial pays its 100 dollars";
  ASSERT_GE(scenes.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(scenes.begin(), scenes.begin() + 6),
            (std::vector<std::string>{"Loading", "Map", "Win_Scene", "Garage", "Card_Scene_1", "Map"}));
  EXPECT_GT(missions, 0) << "the garage's autopilot collects the first missions";
  EXPECT_EQ(dollars_gained, cash + missions - spent)
      << "the balance grows by exactly the prizes and the missions' prizes, less the cars bought";
}

TEST_F(Play_Run, ALossAndAPauseBothLeadThroughTheCardsBackIntoADriveThatMoves) {
  // The countdown of difficulty 1, level 0 is 75 s: the car stands until it
  // runs out. Times are seconds since start, the clock of the script.
  const fs::path script = folder.path() / "play.script";
  std::ofstream(script) << "78 tap Try_Again_Button\n"
                           "80.5 tap Back\n"
                           "85 press Gas 3\n"
                           "89 tap Pause_Button\n"
                           "90 tap Garage_Button\n"
                           "91 tap Play_Button\n"
                           "93.5 tap Back\n"
                           "98 press Gas 3\n"
                           "102 quit\n";
  const auto r = run("--store-set is_Tutorial_played_new=int:1 --store-set Selected_Level_Difficulty=int:1 "
                     "--level-index 0 --scene Map --script " +
                     script.string());
  ASSERT_EQ(r.code, 0) << r.out;
  std::vector<std::string> scenes;
  std::vector<double> map_starts;
  std::vector<std::pair<double, double>> speeds;  // time, km/h
  int losses = 0;
  for (const json& e : lines()) {
    const std::string event = e.value("event", "");
    if (event == "fault") ADD_FAILURE() << e.dump();
    if (event == "loss") ++losses;
    if (event == "scene_active") {
      scenes.push_back(e["scene"]);
      if (e["scene"] == "Map") map_starts.push_back(e["t"]);
    }
    if (event == "car") speeds.emplace_back(e["t"].get<double>(), e["kmh"].get<double>());
  }
  EXPECT_EQ(losses, 1);
  EXPECT_EQ(scenes, (std::vector<std::string>{"Map", "Card_Scene_1", "Map", "Garage", "Card_Scene_1", "Map"}));
  ASSERT_EQ(map_starts.size(), 3u);
  // In each drive after the cards, the car gets going under the gas.
  for (std::size_t k = 1; k < map_starts.size(); ++k) {
    SCOPED_TRACE(k);
    const double until = k + 1 < map_starts.size() ? map_starts[k + 1] : 1e9;
    double fastest = 0.0;
    for (const auto& [t, kmh] : speeds)
      if (t > map_starts[k] && t < until) fastest = std::max(fastest, kmh);
    EXPECT_GT(fastest, 10.0);
  }
}

}  // namespace
