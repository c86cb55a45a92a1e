// The gear lever: closeness of heights, which gear a height reads as, the
// nearest rest height, dragging and snapping.
#include <gtest/gtest.h>

#include "Lever_Fixture.h"

using controls_test::Lever_Fixture;
using controls_test::Rest_Heights;

TEST(Vexa_Gear, NearlyComparesMagnitudesStrictly) {
  struct Case {
    float a, b;
    bool near;
  };
  for (const Case c : {Case{100, 101.9f, true}, Case{100, 102, false}, Case{100, 98, false}, Case{100, 98.1f, true},
                       Case{-100, 100, true}, Case{-100, -101, true}, Case{0, -1.99f, true}, Case{0, 2, false}})
    EXPECT_EQ(Vexa_Gear::nearly(c.a, c.b), c.near) << c.a << " vs " << c.b;
}

TEST(Vexa_Gear, CurrentGearIsTheLastMatchingRestHeightOrUnchanged) {
  struct Case {
    Rest_Heights h;
    float y;
    int start_gear;
    int gear;
  };
  const Rest_Heights usual{160, 0, -150};
  const Rest_Heights mirrored{100, 0, -100};  // D and R of equal size: R, later in the list, wins
  for (const Case c : {Case{usual, 160, 1, 0}, Case{usual, 161.5f, 1, 0}, Case{usual, 1.9f, 0, 1}, Case{usual, -150, 0, 2},
                       Case{usual, 80, 2, 2}, Case{usual, 80, 1, 1}, Case{mirrored, 100, 1, 2},
                       Case{mirrored, -100, 1, 2}, Case{mirrored, 0, 2, 1}}) {
    Lever_Fixture f(c.h);
    f.lever->Current_Gear = c.start_gear;
    EXPECT_EQ(f.lever->Get_Current_Gear(c.y), c.gear) << "D " << c.h.d << " R " << c.h.r << " at " << c.y;
  }
}

TEST(Vexa_Gear, NearestRestHeightGoesUpAtHalfway) {
  Lever_Fixture f;  // D 160, P 0, R -150
  struct Case {
    float y, target;
  };
  for (const Case c : {Case{400, 160}, Case{160, 160}, Case{81, 160}, Case{80, 160}, Case{79.9f, 0}, Case{0, 0},
                       Case{-75, 0}, Case{-75.1f, -150}, Case{-150, -150}, Case{-400, -150}})
    EXPECT_EQ(f.lever->Target_Gear_Pos(c.y), c.target) << "from " << c.y;
}

TEST(Vexa_Gear, CreationReadsTheGearFromTheLeverHeight) {
  struct Case {
    float start_y;
    int gear;
  };
  for (const Case c : {Case{160, 0}, Case{0.5f, 1}, Case{-149, 2}, Case{60, 0}}) {
    Lever_Fixture f({}, c.start_y);
    EXPECT_EQ(f.lever->gear_type_y_positions, (std::vector<float>{160, 0, -150}));
    EXPECT_EQ(f.lever->Gear_Last_y_Pos, c.start_y);
    EXPECT_EQ(f.lever->Current_Gear, c.gear) << "lever created at " << c.start_y;
  }
}

TEST(Vexa_Gear, ReleaseSnapsToTheNearestRestHeight) {
  struct Case {
    float drag;  // pixels up from P
    float target;
    int gear;
  };
  // Halfway between P (0) and D (160) is 80.
  for (const Case c : {Case{79, 0, 1}, Case{80, 160, 0}, Case{120, 160, 0}, Case{-76, -150, 2}, Case{-75, 0, 1}}) {
    Lever_Fixture f;
    f.press_lever();
    f.drag_by(c.drag);
    EXPECT_EQ(f.lever_height(), c.drag);
    f.release();
    // The gear is read on the release frame; the image is still on its way.
    EXPECT_EQ(f.lever->Current_Gear, c.gear) << "released at " << c.drag;
    EXPECT_EQ(f.lever->desired_Gear_y_Pos, c.target);
    if (c.target == 0) continue;
    EXPECT_NE(f.lever_height(), c.target);
    const int frames = f.frames_to_settle();
    EXPECT_GE(frames, 8);
    EXPECT_LE(frames, 11);
    // It stops on the frame that reaches or passes the target.
    EXPECT_NEAR(f.lever_height(), c.target, std::abs(c.target - c.drag) / 10.0f + 0.01f);
  }
}

TEST(Vexa_Gear, DragStepsThatWouldReachDOrRAreDroppedNotClamped) {
  Lever_Fixture f;
  f.press_lever();
  f.drag_by(150);
  EXPECT_EQ(f.lever_height(), 150);
  f.drag_by(10);  // would reach D exactly: dropped
  EXPECT_EQ(f.lever_height(), 150);
  f.drag_by(30);  // past D: dropped, and the movement is lost
  EXPECT_EQ(f.lever_height(), 150);
  f.drag_by(-20);
  EXPECT_EQ(f.lever_height(), 130);
  f.release();
  EXPECT_EQ(f.lever->Current_Gear, Vexa_Gear::Gear_D);
  f.frames_to_settle();
  EXPECT_GE(f.lever_height(), 160);

  f.press_lever();
  f.drag_by(-310);  // to -150 = R: dropped
  EXPECT_GE(f.lever_height(), 160);
}

TEST(Vexa_Gear, ChangeGearByClickSnapsTowardsTheNearestRestHeight) {
  Lever_Fixture f;
  f.lever->Change_Gear_By_Click(f.lever->R_Gear_Position);
  EXPECT_EQ(f.lever->Current_Gear, Vexa_Gear::Gear_R);
  EXPECT_FLOAT_EQ(f.lever->Gear_y_Pos_to_Update, -15.0f);
  const int frames = f.frames_to_settle();
  EXPECT_GE(frames, 9);
  EXPECT_LE(frames, 11);
  EXPECT_LE(f.lever_height(), -150);
  EXPECT_GT(f.lever_height(), -151);
  f.ui.frame(5);  // a finished snap moves no more
  EXPECT_GT(f.lever_height(), -151);
}
