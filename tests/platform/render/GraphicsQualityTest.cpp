// What each graphics quality level draws, and mirrors refreshed in turn.
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/GraphicsQuality.h"
#include "platform/render/MirrorSchedule.h"

using namespace platform;

TEST(GraphicsQuality, EachLevelIsAScaleAndATier) {
  const struct {
    QualityChoice choice;
    float scale;
    bool shadows;
    int mirrors_per_frame, shadow_interval;
  } cases[] = {
      {QualityChoice::low, 0.5f, false, 1, 1},
      {QualityChoice::medium, 0.7f, true, 1, 2},
      {QualityChoice::high, 1.0f, true, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(GraphicsQuality::caption(c.choice));
    const GraphicsQuality q = GraphicsQuality::of(c.choice);
    EXPECT_FLOAT_EQ(q.render_scale, c.scale);
    EXPECT_EQ(q.shadows, c.shadows);
    EXPECT_EQ(q.mirrors_per_frame, c.mirrors_per_frame);
    EXPECT_EQ(q.shadow_interval, c.shadow_interval);
  }
  EXPECT_EQ(GraphicsQuality::at(0.85f, 1).render_scale, 0.85f);
  EXPECT_EQ(GraphicsQuality::at(0.85f, 7), GraphicsQuality::at(0.85f, 2)) << "tiers past the top are the top";
  EXPECT_EQ(GraphicsQuality{}, GraphicsQuality::of(QualityChoice::high)) << "scenes without a choice";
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
