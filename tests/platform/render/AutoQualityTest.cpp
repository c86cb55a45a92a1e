// Automatic graphics quality: where each machine starts, and how the
// measured frame time moves the render scale and the tiers.
#include <gtest/gtest.h>

#include "platform/render/AutoQuality.h"

using namespace platform;

namespace {

using State = AutoQuality::State;

AutoQuality::Machine software(int cores) { return {true, false, false, cores}; }

// `looks` windows of frames that all take `ms`, after the frames a change
// leaves out; the number of changes they made.
int feed(AutoQuality& a, double ms, int looks) {
  int changes = 0;
  for (int i = 0; i < AutoQuality::settle_frames + looks * AutoQuality::window; ++i) changes += a.add_frame(ms) ? 1 : 0;
  return changes;
}

}  // namespace

TEST(AutoQuality, EachMachineStartsAtItsLevelWithItsBudget) {
  const struct {
    const char* what;
    AutoQuality::Machine machine;
    State start;
    double budget;
  } cases[] = {
      {"a GPU", {false, false, true, 4}, {1.0f, 2}, 1000.0 / 60},
      {"a software renderer on two cores", software(2), {0.55f, 1}, 1000.0 / 30},
      {"on four", software(4), {0.7f, 1}, 1000.0 / 30},
      {"on twelve: quick enough for 60 a second", software(12), {0.7f, 1}, 1000.0 / 60},
      {"a browser that does not say its renderer", {false, true, true, 8}, {0.7f, 1}, 1000.0 / 30},
      {"a browser that says it is software", {true, true, true, 8}, {0.5f, 1}, 1000.0 / 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const AutoQuality a(c.machine);
    EXPECT_FLOAT_EQ(a.state().scale, c.start.scale);
    EXPECT_EQ(a.state().tier, c.start.tier);
    EXPECT_DOUBLE_EQ(a.budget_ms(), c.budget);
  }
}

TEST(AutoQuality, TooSlowGoesDownTopTierFirstThenTheScaleThenTheShadowsAndBackUpTheOtherWay) {
  AutoQuality a({false, false, false, 4});  // a GPU: 1.0, tier 2, 16.7 ms
  feed(a, 17.5, 1);
  EXPECT_EQ(a.state(), (State{1.0f, 1})) << "the top tier goes first";
  feed(a, 17.5, 1);
  EXPECT_LT(a.state().scale, 1.0f);
  EXPECT_GE(a.state().scale, 1.0f - 4 * AutoQuality::scale_step) << "a few steps at a time";
  feed(a, 17.5, 20);
  EXPECT_EQ(a.state(), (State{0.5f, 0})) << "at the floor: no shadows";
  EXPECT_EQ(feed(a, 40.0, 3), 0) << "nothing is left to give";
  EXPECT_EQ(a.quality(), GraphicsQuality::of(QualityChoice::low));

  // Quick again: shadows first, then the scale; far under the budget in
  // bigger steps than just under it.
  feed(a, 5.0, 1);
  EXPECT_EQ(a.state(), (State{0.5f, 1}));
  feed(a, 5.0, 1);
  EXPECT_FLOAT_EQ(a.state().scale, 0.5f + 4 * AutoQuality::scale_step);
  const float before = a.state().scale;
  feed(a, 8.5, 1);
  EXPECT_GT(a.state().scale, before);
  EXPECT_LT(a.state().scale - before, 4 * AutoQuality::scale_step - 1e-4f);
  feed(a, 5.0, 20);
  EXPECT_EQ(a.state(), (State{1.0f, 2}));
}

TEST(AutoQuality, InsideTheBandItHoldsAndAStepUpTakenBackWaitsLongerEachTime) {
  AutoQuality a(software(4));  // 0.7, tier 1, 33 ms: the band is 19.3 .. 26.7 ms
  EXPECT_EQ(feed(a, 24.0, 10), 0);
  // A machine that is quick up to 0.7 and too slow above it: each try
  // above costs a slow look, and the tries come further apart.
  const auto slow_looks = [&](int looks) {
    int slow = 0;
    for (int i = 0; i < looks; ++i) {
      const bool too_far = a.state().scale > 0.7f + 1e-4f;
      slow += too_far ? 1 : 0;
      feed(a, too_far ? 29.0 : 18.0, 1);
    }
    return slow;
  };
  const int early = slow_looks(16);
  const int later = slow_looks(16);
  EXPECT_GE(early, 2);
  EXPECT_LT(later, early);
  EXPECT_LE(a.state().scale, 0.7f + 1e-4f);
}

TEST(AutoQuality, PacedFramesComeInWholeRefreshPeriods) {
  // A browser at 60 frames a second with a 33 ms budget: up while frames
  // fit in 16.7 ms, holding at 33.3 ms, down only when they take 50.
  AutoQuality a({false, true, true, 8});
  feed(a, 16.7, 1);
  EXPECT_GT(a.state().scale, 0.7f);
  const State up = a.state();
  EXPECT_EQ(feed(a, 33.3, 20), 0);
  EXPECT_EQ(a.state(), up);
  feed(a, 50.0, 1);
  EXPECT_LT(a.state().scale, up.scale);
  // Held below its best, it tries a step up now and then.
  const State down = a.state();
  feed(a, 33.3, 45);
  EXPECT_GT(a.state().scale, down.scale);
}

TEST(AutoQuality, EachSceneKeepsItsOwnStateAndLeavesItsFirstFramesOut) {
  AutoQuality a(software(4));
  a.restart("Map");
  feed(a, 5.0, 3);
  const State map = a.state();
  EXPECT_GT(map.scale, 0.7f);
  a.restart("Garage");
  EXPECT_EQ(a.state(), AutoQuality::start(software(4))) << "a new scene starts where the machine does";
  feed(a, 40.0, 2);
  const State garage = a.state();
  a.restart("Map");
  EXPECT_EQ(a.state(), map);
  a.restart("Garage");
  EXPECT_EQ(a.state(), garage);
  // Ten slow frames of a scene's start do not count.
  for (int i = 0; i < AutoQuality::settle_frames; ++i) a.add_frame(500.0);
  EXPECT_EQ(feed(a, 24.0, 3), 0);
}

TEST(AutoQuality, AHeldStateStays) {
  AutoQuality a(software(4));
  a.hold({0.65f, 0});
  EXPECT_EQ(feed(a, 80.0, 5) + feed(a, 2.0, 5), 0);
  EXPECT_EQ(a.state(), (State{0.65f, 0}));
}
