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
  feed(a, 10.0, 1);
  EXPECT_GT(a.state().scale, before);
  EXPECT_LT(a.state().scale - before, 4 * AutoQuality::scale_step - 1e-4f);
  feed(a, 5.0, 20);
  EXPECT_EQ(a.state(), (State{1.0f, 2}));
}

TEST(AutoQuality, InsideTheBandItHoldsAndAStepUpTakenBackWaitsLongerEachTime) {
  AutoQuality a(software(4));  // 0.7, tier 1, 33 ms: the band is 21.7 .. 30 ms
  EXPECT_EQ(feed(a, 26.0, 10), 0);
  // A frame time that is quick at this scale but too slow one step up.
  const auto times = [&](double quick, double slow, int looks) {
    const State at = a.state();
    int ups = 0;
    for (int i = 0; i < looks; ++i) {
      const bool up = a.state().scale > at.scale;
      ups += feed(a, up ? slow : quick, 1) > 0 && a.state().scale > at.scale ? 1 : 0;
    }
    return ups;
  };
  const int ups_early = times(20.0, 31.0, 12);
  const int ups_later = times(20.0, 31.0, 12);
  EXPECT_GE(ups_early, 2);
  EXPECT_LT(ups_later, ups_early) << "each take-back holds the next step up off longer";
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
  EXPECT_EQ(feed(a, 26.0, 3), 0);
}

TEST(AutoQuality, AHeldStateStays) {
  AutoQuality a(software(4));
  a.hold({0.65f, 0});
  EXPECT_EQ(feed(a, 80.0, 5) + feed(a, 2.0, 5), 0);
  EXPECT_EQ(a.state(), (State{0.65f, 0}));
}
