// The ways back into the same level: TRY AGAIN after a loss, RESTART from
// the pause panel and SHOW ME's demo, each a fresh load of the driving
// scene carried by Next_Drive, never by the save.
#include <string>
#include <vector>

#include "session/Next_Drive.h"
#include "session/Session_Fixture.h"

namespace session_test {
namespace {

class Drive_AgainTest : public Session_Fixture {
 protected:
  Drive_AgainTest() {
    extra = [](platform::Scene& s) {
      SceneObject& banner = s.create_object("Demo_Panel");
      banner.set_active(false);
      s.find("_VexaSceneManager")->get_component<Vexa_SceneManager>()->Demo_Panel.reset(&banner);
    };
  }

  // A player past the tutorial with cards of difficulty 3, which has three levels.
  Vexa_SceneManager& drive_level_3() {
    store.set_int("is_Tutorial_played_new", 1);
    store.set_int("Selected_Level_Difficulty", 3);
    for (int d = 1; d <= 5; ++d) store.set_int(Save_Keys::Card_Count(d), d == 3 ? 5 : 0);
    auto& m = load_map();
    step();
    return m;
  }
  // The frame in which a button asked for it ends: the new scene is there.
  Vexa_SceneManager& next_drive() {
    step();
    EXPECT_EQ(engine.scene().name(), "Map");
    step();
    return manager();
  }
  std::vector<std::string> saved() const { return store.print_lines(); }
};

TEST_F(Drive_AgainTest, TryAgainAndRestartDriveTheSameLevelFromItsStartWithTheClockRunning) {
  struct Case {
    const char* event;
    bool after_a_loss;  // else from the pause panel
  };
  for (const Case c : {Case{"retry", true}, Case{"restart", false}}) {
    SCOPED_TRACE(c.event);
    auto* m = &drive_level_3();
    const int index = m->selected_level_index;
    // Four times over: a drawn level would be another one most times.
    for (int round = 1; round <= 4; ++round) {
      m->Traveled_Distance = 120.0f;
      if (c.after_a_loss) {
        m->in_Bonus_Time = false;
        m->Level_Loss();
      } else {
        hud().Pause_Button_Func();
        ASSERT_TRUE(m->is_Paused);
      }
      ASSERT_FLOAT_EQ(engine.time_scale(), 0.0f);
      const std::vector<std::string> before = saved();
      c.after_a_loss ? m->Try_Again() : m->Restart_Level();
      m = &next_drive();
      EXPECT_EQ(m->Current_Level, 3);
      EXPECT_EQ(m->selected_level_index, index);
      EXPECT_FALSE(m->is_Demo);
      EXPECT_FALSE(m->is_Paused);
      EXPECT_TRUE(m->in_Bonus_Time);
      EXPECT_FLOAT_EQ(m->Traveled_Distance, 0.0f);
      EXPECT_FLOAT_EQ(engine.time_scale(), 1.0f);
      EXPECT_EQ(saved(), before) << "no statistics, no card move";
    }
    // Each loss moved its card, and only the loss.
    EXPECT_EQ(store.get_int(Save_Keys::Card_Count(3)), c.after_a_loss ? 1 : 5);
    EXPECT_EQ(store.get_int(Save_Keys::Card_Count(2)), c.after_a_loss ? 4 : 0);
    EXPECT_EQ(store.get_int("Succedded_Park"), 0);
    const auto lines = trace(c.event);
    ASSERT_EQ(lines.size(), 4u);
    for (const auto& line : lines) {
      EXPECT_EQ(line["difficulty"], 3);
      EXPECT_EQ(line["level"], index);
    }
    const auto starts = trace("level_start");
    EXPECT_EQ(starts.back()["index"], index);
    EXPECT_EQ(starts.back()["demo"], false);
    forget_trace();
  }
}

TEST_F(Drive_AgainTest, ShowMeDrivesADemoThatRecordsNothingAndThenHandsTheLevelToThePlayer) {
  auto* m = &drive_level_3();
  const int index = m->selected_level_index;
  m->in_Bonus_Time = false;
  m->Level_Loss();
  const std::vector<std::string> before = saved();
  m->Show_Me();
  m = &next_drive();
  EXPECT_TRUE(m->is_Demo);
  EXPECT_EQ(m->Current_Level, 3);
  EXPECT_EQ(m->selected_level_index, index);
  EXPECT_TRUE(m->Demo_Panel->active_self());
  EXPECT_FLOAT_EQ(engine.time_scale(), 1.0f);
  // What a drive would record or pay, the demo does not.
  m->Traveled_Distance = 300.0f;
  hud().Diamond_Feedback_UI = "HUD/Diamond_Feedback_UI";
  hud().Throw_Diamond_Collect_Event();
  m->Park();
  m->Park();
  EXPECT_FALSE(engine.pending_load()) << "no win scene, no prizes";
  m->Level_Loss();
  EXPECT_FALSE(root("LooseCanvas").active_self());
  EXPECT_EQ(saved(), before);
  const auto ends = trace("show_me_end");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0]["won"], true);
  // The parked demo stays a moment, then the player drives the same level.
  step(static_cast<int>(Vexa_SceneManager::Demo_Parked_Seconds * 60.0f) - 5);
  EXPECT_FALSE(engine.pending_load());
  step(10);
  m = &manager();
  EXPECT_FALSE(m->is_Demo);
  EXPECT_FALSE(m->Demo_Panel->active_self());
  EXPECT_EQ(m->Current_Level, 3);
  EXPECT_EQ(m->selected_level_index, index);
  EXPECT_EQ(saved(), before);
  EXPECT_EQ(trace("show_me").size(), 1u);
}

TEST_F(Drive_AgainTest, LeavingTheDemoOrRunningOutOfTimeInItGivesThePlayerTheLevel) {
  for (const bool exit : {true, false}) {
    SCOPED_TRACE(exit ? "EXIT" : "time out");
    auto* m = &drive_level_3();
    const int index = m->selected_level_index;
    m->Level_Loss();
    m->Show_Me();
    m = &next_drive();
    ASSERT_TRUE(m->is_Demo);
    const std::vector<std::string> before = saved();
    if (exit) {
      m->Exit_Demo();
    } else {
      m->in_Bonus_Time = false;
      m->Level_Loss();
    }
    m = &next_drive();
    EXPECT_FALSE(m->is_Demo);
    EXPECT_EQ(m->selected_level_index, index);
    EXPECT_FLOAT_EQ(engine.time_scale(), 1.0f);
    EXPECT_EQ(saved(), before) << "no card move";
    const auto ends = trace("show_me_end");
    ASSERT_FALSE(ends.empty());
    EXPECT_EQ(ends.back()["won"], false);
  }
}

TEST_F(Drive_AgainTest, ARequestThatNoDrivingSceneTookIsDropped) {
  auto& m = drive_level_3();
  m.Level_Loss();
  m.Show_Me();
  engine.load_scene("Garage");  // a later request in the same frame wins
  step();
  ASSERT_EQ(engine.scene().name(), "Garage");
  // The next drive is chosen as usual: not a demo, the index drawn.
  ASSERT_TRUE(engine.load_scene_now("Map"));
  EXPECT_FALSE(manager().is_Demo);
  EXPECT_FALSE(Next_Drive::Take(engine).has_value());
}

}  // namespace
}  // namespace session_test
