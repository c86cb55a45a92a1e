// The level countdown in the HUD: the limit by difficulty level and level
// index, the label, the loss at zero, the last-seconds pulse, pause, and the
// time banners that change it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Drive_Fixture.h"
#include "support/Trace_Lines.h"
#include "platform/core/Trace.h"

using controls_test::Drive_Fixture;
using controls_test::Event_Counter;

namespace {

Event_Counter& pulses(Drive_Fixture& f) { return f.get<Event_Counter>("/VexaCanvas/Gauges/Timer"); }
bool lost(Drive_Fixture& f) { return f.find("/Loss_Panel").active_self(); }

}  // namespace

TEST(Vexa_Countdown, TheLimitComesFromTheDifficultyLevelAndLevelIndex) {
  Drive_Fixture f;
  auto& manager = f.manager();
  auto& times = *manager.TimeManager;
  times.Difficulty_1 = {60, 45};
  times.Difficulty_3 = {90, 80, 70};
  times.Difficulty_5 = {120};
  struct Case {
    int level, index, limit;
  };
  for (const Case c : {Case{0, 0, 99}, Case{0, 5, 99}, Case{1, 0, 60}, Case{1, 1, 45}, Case{3, 2, 70}, Case{5, 0, 120},
                       Case{6, 0, 0}, Case{-1, 0, 0}}) {
    manager.Current_Level = c.level;
    manager.selected_level_index = c.index;
    EXPECT_EQ(f.hud().Get_Level_Bonus_Time(), c.limit) << "level " << c.level << " index " << c.index;
  }
}

TEST(Vexa_Countdown, TheLabelShowsWholeSecondsRoundedUp) {
  struct Case {
    int difficulty;
    std::vector<int> limits;
    const char* first_label;
  };
  // Difficulty 0 outside the tutorial has 99 s; a difficulty without a list
  // has no limit: its label shows "0" and nothing counts down.
  for (const Case& c : {Case{1, {60}, "60"}, Case{2, {45, 45}, "45"}, Case{0, {}, "99"}, Case{7, {}, "0"}}) {
    Drive_Fixture f({.difficulty = c.difficulty, .limits = c.limits});
    EXPECT_EQ(f.hud().Timer->text, c.first_label) << "difficulty " << c.difficulty;
    f.seconds(3.0f);
    if (std::string(c.first_label) == "0") {
      EXPECT_EQ(f.hud().Timer->text, "0");
      EXPECT_TRUE(f.manager().in_Bonus_Time);
      EXPECT_FALSE(lost(f));
    } else {
      EXPECT_EQ(f.hud().Timer->text, std::to_string(std::stoi(c.first_label) - 3));
    }
  }
}

TEST(Vexa_Countdown, TheLevelIsLostOnceWhenTheTimeRunsOut) {
  Drive_Fixture f({.limits = {12}});
  auto& hud = f.hud();
  const auto trace = std::filesystem::temp_directory_path() / "curbside-countdown-trace.jsonl";
  platform::Trace::open(trace.string());
  ASSERT_TRUE(f.until([&] { return hud.remaining_time < 1.0f; }, 12 * 60));
  EXPECT_EQ(hud.Timer->text, "1");
  EXPECT_FALSE(lost(f));
  int frames = 0;
  float before = hud.remaining_time;
  while (!lost(f) && frames < 120) {
    before = hud.remaining_time;
    f.frames(1);
    ++frames;
  }
  ASSERT_TRUE(lost(f));
  EXPECT_GT(before, 0.0f);
  EXPECT_LE(hud.remaining_time, 0.0f);
  EXPECT_EQ(hud.Timer->text, "1");
  EXPECT_EQ(hud.current_level_bonus_time, 0.0f);
  EXPECT_FALSE(f.manager().in_Bonus_Time);
  EXPECT_EQ(f.engine.time_scale(), 0.0f);
  EXPECT_EQ(f.store.get_int("is_Volume_On", -1), -1) << "a loss writes nothing to the sound option";
  // "9" ... "1" each asked for the pulse once; the losing frame still reads "1".
  f.frames(5);
  EXPECT_EQ(pulses(f).count, 9);

  // Once: with the clock running again nothing counts and nothing is lost again.
  f.find("/Loss_Panel").set_active(false);
  f.engine.set_time_scale(1.0f);
  f.seconds(2.0f);
  EXPECT_FALSE(lost(f));
  EXPECT_EQ(hud.Timer->text, "1");
  EXPECT_EQ(pulses(f).count, 9);

  platform::Trace::close();
  const auto ends = test::trace_events(trace, "countdown_end").size();
  std::filesystem::remove(trace);
  EXPECT_EQ(ends, 1u);
}

TEST(Vexa_Countdown, PauseFreezesTheCountdown) {
  Drive_Fixture f({.limits = {30}});
  auto& hud = f.hud();
  f.seconds(1.0f);
  hud.Pause_Button_Func();
  const float left = hud.remaining_time;
  const std::string label = hud.Timer->text;
  f.seconds(5.0f);
  EXPECT_EQ(hud.remaining_time, left);
  EXPECT_EQ(hud.Timer->text, label);
  hud.Pause_Button_Func();
  f.seconds(1.0f);
  EXPECT_NEAR(hud.remaining_time, left - 1.0f, 0.02f);
}

TEST(Vexa_Countdown, APlusTimeBannerAddsThreeSecondsOnceThroughItsAnimation) {
  Drive_Fixture f({.limits = {12}});
  auto& hud = f.hud();
  ASSERT_TRUE(f.until([&] { return hud.remaining_time <= 5.5f; }, 12 * 60));
  EXPECT_EQ(hud.Timer->text, "6");
  const int pulses_before = pulses(f).count;
  const float at_pickup = hud.remaining_time;
  hud.Throw_Time_Collect_Event();
  ASSERT_NE(hud.object().find_child("Time_Plus_Banner"), nullptr);
  // The banner's event comes a quarter second into its animation.
  f.seconds(1.0f);
  EXPECT_NEAR(hud.remaining_time, at_pickup + 3.0f - 1.0f, 0.02f);
  EXPECT_EQ(hud.object().find_child("Time_Plus_Banner"), nullptr);
  EXPECT_EQ(hud.Timer->text, "8");
  // The jump from "6" to "9" asked for the pulse again.
  EXPECT_GE(pulses(f).count, pulses_before + 2);
}

TEST(Vexa_Countdown, TwoMinusBannersNearTheEndLoseTheLevelAtTheNextStep) {
  Drive_Fixture f({.limits = {10}});
  auto& hud = f.hud();
  ASSERT_TRUE(f.until([&] { return hud.remaining_time <= 4.0f; }, 10 * 60));
  hud.Throw_Negative_Time_Collect_Event();
  hud.Throw_Negative_Time_Collect_Event();
  ASSERT_TRUE(f.until([&] { return hud.remaining_time < 0.0f; }, 60));
  EXPECT_LT(hud.remaining_time, -1.0f);
  f.frames(1);
  EXPECT_TRUE(lost(f));
  // Below zero the label still reads the last second, never "-1".
  EXPECT_EQ(hud.Timer->text, "1");
}

TEST(Vexa_Countdown, TheTutorialNeverCountsDown) {
  Drive_Fixture f({.tutorial = true, .limits = {5}});
  f.seconds(8.0f);
  EXPECT_EQ(f.hud().Timer->text, "NA");
  EXPECT_FALSE(lost(f));
  EXPECT_TRUE(f.manager().in_Bonus_Time);
}
