// One drive of the test level (tests/session/content) from spawn to parking,
// played by drive_to_win.script through the on-screen pedals and a tap on
// the gear lever's P zone, as a player drives it: in the test, the way the
// headless runner plays a script, and through the runner itself when the
// executable is built.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "controls/Vexa_Inputs.h"
#include "platform/core/LaunchOptions.h"
#include "platform/input/InputScript.h"
#include "platform/vehicle/VehicleInputReader.h"
#include "session/Session_Fixture.h"
#include "support/Trace_Lines.h"

namespace session_test {
namespace {

const std::string Level_Content = CURBSIDE_SOURCE_DIR "/tests/session/content";
const std::string Script = CURBSIDE_SOURCE_DIR "/tests/session/drive_to_win.script";
const fs::path Runner = CURBSIDE_BINARY_DIR "/curbside";

using test::trace_events;

class Drive_To_WinTest : public ::testing::Test {
 protected:
  ~Drive_To_WinTest() override { platform::Trace::close(); }

  fs::path save() const { return folder.path() / "save"; }
  fs::path trace() const { return folder.path() / "trace.jsonl"; }

  // What the drive leaves in the trace and, read back from disk, the save.
  void expect_won_in_time() {
    platform::PreferenceStore saved(save());
    EXPECT_EQ(saved.get_int("Succedded_Park"), 1);
    EXPECT_EQ(saved.get_int("Succedded_Park_in_Time"), 1);
    EXPECT_EQ(saved.get_int("Level_1_Card_Count"), 4);
    EXPECT_EQ(saved.get_int("Level_2_Card_Count"), 1);
    EXPECT_EQ(saved.get_int("Selected_Level_Difficulty"), 1);
    EXPECT_EQ(saved.get_int("tutorialfinished"), 1);
    // About 57 units at up to 68 km/h: the per-frame sum of km/h / 100.
    EXPECT_GT(saved.get_float("Travel_Distance"), 100.0f);
    EXPECT_NEAR(saved.get_float("Elapsed_Time"), 7.6f, 0.5f);

    const auto start = trace_events(trace(), "level_start");
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0]["difficulty"], 1);
    EXPECT_EQ(start[0]["index"], 0);
    EXPECT_EQ(start[0]["tutorial"], false);
    const auto turns = trace_events(trace(), "turn_point");
    ASSERT_EQ(turns.size(), 1u);
    EXPECT_EQ(turns[0]["banner"], 1) << "the turn point is passed at 50 to 75 km/h";
    const auto win = trace_events(trace(), "win");
    ASSERT_EQ(win.size(), 1u);
    EXPECT_EQ(win[0]["in_time"], true);
    EXPECT_TRUE(trace_events(trace(), "loss").empty());
    const auto active = trace_events(trace(), "scene_active");
    ASSERT_FALSE(active.empty());
    EXPECT_EQ(active.back()["scene"], "Win_Scene");
  }

  Temp_Folder folder;
};

TEST_F(Drive_To_WinTest, TheScriptedDriveParksInTimeAndOpensTheWinScene) {
  {
    platform::EngineConfig config;
    config.content_root = Level_Content;
    platform::Engine engine(config);
    platform::PreferenceStore& store = engine.store();
    store.open(save());
    Save_Manager::Set_Save_System(engine);
    store.set_int("is_Tutorial_played_new", 1);
    store.flush();
    platform::Trace::open(trace().string());
    engine.input().set_screen_size({2340.0f, 1080.0f});
    std::string error;
    auto script = platform::InputScript::load(Script, error);
    ASSERT_TRUE(script) << error;
    ASSERT_TRUE(engine.load_scene_now("Map"));
    // As the runner plays it: the actions due by the run's real time, then a frame.
    for (int frame = 0; frame < 60 * 20 && engine.scene().name() != "Win_Scene"; ++frame) {
      script->apply(engine.time().real_time, engine.input());
      engine.step(1.0f / 60.0f);
    }
    EXPECT_EQ(engine.scene().name(), "Win_Scene");
    platform::Trace::close();
  }
  expect_won_in_time();
}

TEST_F(Drive_To_WinTest, TheSameDriveThroughTheHeadlessRunner) {
  if (!fs::exists(Runner)) GTEST_SKIP() << "the executable is not built here (CURBSIDE_APP=OFF)";
  // The loading scene would have seeded these; the runner starts in "Map".
  std::string command = Runner.string() + " --headless --save-dir " + save().string() + " --content " +
                        Level_Content + " --scene Map --script " + Script + " --until-scene Win_Scene --trace " +
                        trace().string();
  for (const char* set : {"is_Tutorial_played_new=int:1", "Selected_Level_Difficulty=int:1", "Is_Blocks_Exist=int:1",
                          "Is_Traffic_Exist=int:1", "Level_1_Card_Count=int:5", "Level_2_Card_Count=int:0"})
    command += std::string(" --store-set ") + set;
  command += " > " + (folder.path() / "out.txt").string() + " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  expect_won_in_time();
}

}  // namespace
}  // namespace session_test
