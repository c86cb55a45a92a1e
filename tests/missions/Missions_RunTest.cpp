// The built game, played by a script: from a save with 301 s of play, 3500 m
// driven and 12 parkings, open the missions panel and collect the play-time,
// distance and parking rows. The save then holds exactly those entries'
// prizes on top of the balances, and each of the three rows one step on.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/store/PreferenceStore.h"
#include "support/Json_Files.h"
#include "support/Run_Command.h"
#include "support/Temp_Folder.h"
#include "support/Trace_Lines.h"

namespace {

namespace fs = std::filesystem;

const std::string App = CURBSIDE_BINARY_DIR "/curbside";
const fs::path Record = CURBSIDE_SOURCE_DIR "/content/resources/Vexa Assets/Mission Save.json";

const char* Collect_Script = R"(# open the missions, collect rows 0, 3 and 4, close
0.5 tap Missions_Button
1.0 tap Mission__Collect_Button_0
1.4 tap Mission__Collect_Button_3
1.8 tap Mission__Collect_Button_4
2.2 tap Mission_Exit_Button
)";

TEST(Missions_Run, CollectingThreeRowsPaysTheirFirstEntriesAndStepsThemOn) {
  if (!fs::exists(App)) GTEST_SKIP() << "the executable is not built";
  test::Temp_Folder folder;
  const fs::path script = folder.path() / "collect.script";
  const fs::path trace = folder.path() / "trace.jsonl";
  const fs::path save = folder.path() / "save";
  std::ofstream(script) << Collect_Script;
  const auto r = test::run_command(
      App + " --headless --frames 180 --content " CURBSIDE_SOURCE_DIR "/content --save-dir " + save.string() +
      " --store-set is_Tutorial_played_new=int:1 --store-set Dollar_Count=int:1000 --store-set Diamond_Count=int:4"
      " --store-set Elapsed_Time=float:301 --store-set Travel_Distance=float:3500 --store-set Succedded_Park=int:12"
      " --scene Garage --script " + script.string() + " --trace " + trace.string() + " 2>&1");
  ASSERT_EQ(r.code, 0) << r.out;

  const nlohmann::json record = test::json_from_file(Record);
  struct Row {
    int row;
    const char* list;
    const char* step_key;
  };
  const Row rows[] = {{0, "TimeMissions", "Time_Mission_Index"},
                      {3, "KilometerMissions", "Kilometer_Mission_Index"},
                      {4, "ParkingMissions", "Parking_Mission_Index"}};
  int dollars = 1000, diamonds = 4;
  const auto collects = test::trace_events(trace, "mission_collect");
  ASSERT_EQ(collects.size(), 3u);
  platform::PreferenceStore saved(save);
  for (std::size_t k = 0; k < 3; ++k) {
    const Row& row = rows[k];
    const auto& first = record.at(row.list).at(0);
    dollars += first.at("gold_prize").get<int>();
    diamonds += first.at("diamond_prize").get<int>();
    EXPECT_EQ(collects[k]["row"], row.row);
    EXPECT_EQ(collects[k]["step"], 0);
    EXPECT_EQ(collects[k]["dollars"], first.at("gold_prize"));
    EXPECT_EQ(collects[k]["diamonds"], first.at("diamond_prize"));
    EXPECT_EQ(saved.get_int(row.step_key), 1) << row.step_key;
  }
  EXPECT_EQ(saved.get_int("Dollar_Count"), dollars);
  EXPECT_EQ(saved.get_int("Diamond_Count"), diamonds);
  // The two rows that were not full are where they were.
  EXPECT_EQ(saved.get_int("Level_Mission_Index"), 0);
  EXPECT_EQ(saved.get_int("Unstopped_Play_Index"), 0);
  EXPECT_TRUE(test::trace_events(trace, "fault").empty());
}

}  // namespace
