// The gear lever's tap area: the nearest tap zone, heights in canvas units,
// and only a release at the press height counts as a tap.
#include <gtest/gtest.h>

#include "Lever_Fixture.h"

using controls_test::Lever_Fixture;

TEST(Vexa_Ray, TapZonesAreNearestWithHalfwayGoingDown) {
  Lever_Fixture f;
  struct Case {
    float y, zone;
  };
  // Halfway between D (856) and P (700) is 778, between P and R (538) 619.
  for (const Case c : {Case{1000, 856}, Case{856, 856}, Case{778.5f, 856}, Case{778, 700}, Case{700, 700},
                       Case{619.5f, 700}, Case{619, 538}, Case{538, 538}, Case{10, 538}})
    EXPECT_EQ(f.tap_area->Target_Gear_Pos(c.y), c.zone) << "at " << c.y;
}

TEST(Vexa_Ray, ATapSendsTheLeverToItsZoneInCanvasUnits) {
  struct Case {
    platform::Vec2 screen;
    float canvas_y;
    int gear;
  };
  // On a half-size screen a canvas unit is half a pixel.
  for (const Case c : {Case{{2340, 1080}, 900, 0}, Case{{2340, 1080}, 778, 1}, Case{{2340, 1080}, 560, 2},
                       Case{{1170, 540}, 856, 0}, Case{{1170, 540}, 600, 2}}) {
    Lever_Fixture f({}, 0.0f, c.screen);
    const float pixels = c.canvas_y * f.ui.canvas.scale_factor();
    f.tap_area_at(pixels, pixels);
    EXPECT_FLOAT_EQ(f.tap_area->Down_Pos_Y, c.canvas_y);
    EXPECT_EQ(f.lever->Current_Gear, c.gear) << "tap at " << c.canvas_y;
    f.frames_to_settle();
    EXPECT_NEAR(f.lever_height(), f.lever->gear_type_y_positions[c.gear], 16.0f);
  }
}

TEST(Vexa_Ray, APressAndReleaseAtDifferentHeightsIsNoTap) {
  Lever_Fixture f;
  f.tap_area_at(900, 901);
  EXPECT_EQ(f.lever->Current_Gear, Vexa_Gear::Gear_P);
  EXPECT_FALSE(f.lever->Is_Ready_Reposition_Gear_Image);
  EXPECT_EQ(f.lever_height(), 0);
  EXPECT_FLOAT_EQ(f.tap_area->Up_Pos_Y, 901);
}
