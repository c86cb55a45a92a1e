// What each graphics quality level draws, and mirrors refreshed in turn.
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/GraphicsQuality.h"
#include "platform/render/MirrorSchedule.h"

using namespace platform;

TEST(GraphicsQuality, EachLevelAndWhatAutomaticStandsFor) {
  const struct {
    QualityChoice choice;
    bool software;
    float scale;
    bool shadows;
    int mirrors_per_frame, shadow_interval;
  } cases[] = {
      {QualityChoice::low, true, 0.5f, false, 1, 1},      {QualityChoice::low, false, 0.5f, false, 1, 1},
      {QualityChoice::medium, true, 0.7f, true, 1, 2},    {QualityChoice::high, true, 1.0f, true, 0, 1},
      {QualityChoice::automatic, true, 0.7f, true, 1, 2}, {QualityChoice::automatic, false, 1.0f, true, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(GraphicsQuality::caption(c.choice) + (c.software ? " software" : " GPU"));
    const GraphicsQuality q = GraphicsQuality::of(c.choice, c.software);
    EXPECT_FLOAT_EQ(q.render_scale, c.scale);
    EXPECT_EQ(q.shadows, c.shadows);
    EXPECT_EQ(q.mirrors_per_frame, c.mirrors_per_frame);
    EXPECT_EQ(q.shadow_interval, c.shadow_interval);
  }
  const GraphicsQuality full;  // scenes without a choice
  EXPECT_FLOAT_EQ(full.render_scale, 1.0f);
  EXPECT_TRUE(full.shadows);
  EXPECT_EQ(full.mirrors_per_frame, 0);
}

TEST(MirrorSchedule, OneMirrorAFrameInTurnAfterAllHaveAPicture) {
  MirrorSchedule s;
  using Flags = std::vector<bool>;
  EXPECT_EQ(s.pick(3, 1), Flags({true, true, true})) << "the first frame gives every mirror a picture";
  EXPECT_EQ(s.pick(3, 1), Flags({true, false, false}));
  EXPECT_EQ(s.pick(3, 1), Flags({false, true, false}));
  EXPECT_EQ(s.pick(3, 1), Flags({false, false, true}));
  EXPECT_EQ(s.pick(3, 1), Flags({true, false, false})) << "and round again";
  EXPECT_EQ(s.pick(4, 1), Flags(4, true)) << "a mirror added: all again";
  EXPECT_EQ(s.pick(4, 2), Flags({true, true, false, false}));
  EXPECT_EQ(s.pick(4, 2), Flags({false, false, true, true}));
  EXPECT_EQ(s.pick(4, 0), Flags(4, true)) << "0: every mirror every frame";
  EXPECT_EQ(s.pick(2, 5), Flags(2, true));
  EXPECT_TRUE(s.pick(0, 1).empty());
  s.reset();
  EXPECT_EQ(s.pick(2, 1), Flags(2, true)) << "a new scene starts with pictures for all";
}
