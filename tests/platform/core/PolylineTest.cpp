// Paths of straight segments: length, the point at a distance (held at the
// ends of an open path, wrapped round a closed one), and the nearest point
// over the whole path or a window of it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/Polyline.h"

namespace {

using platform::Polyline;
using platform::Vec2;

// An L: 10 m up +z, then 5 m along +x.
Polyline ell() { return Polyline({{0, 0}, {0, 10}, {5, 10}}); }
// A 10 m square, closed: corners at 0, 10, 20 and 30 m.
Polyline square() { return Polyline({{0, 0}, {0, 10}, {10, 10}, {10, 0}}, true); }

void expect_near(Vec2 got, Vec2 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-5f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-5f) << what;
}

}  // namespace

TEST(Polyline, PointsAtADistanceAreHeldOnAnOpenPathAndWrappedOnAClosedOne) {
  EXPECT_FLOAT_EQ(ell().length(), 15.0f);
  EXPECT_FLOAT_EQ(square().length(), 40.0f);
  struct Case {
    const char* what;
    bool closed;
    float distance;
    Vec2 point;
  };
  const Case cases[] = {
      {"open: the start", false, 0.0f, {0, 0}},
      {"open: on the first segment", false, 4.0f, {0, 4}},
      {"open: the corner", false, 10.0f, {0, 10}},
      {"open: on the second segment", false, 12.0f, {2, 10}},
      {"open: before the start holds at the start", false, -3.0f, {0, 0}},
      {"open: past the end holds at the end", false, 99.0f, {5, 10}},
      {"closed: the closing segment", true, 35.0f, {5, 0}},
      {"closed: one lap on", true, 45.0f, {0, 5}},
      {"closed: behind the start", true, -5.0f, {5, 0}},
      {"closed: the full length is the start", true, 40.0f, {0, 0}},
  };
  for (const Case& c : cases) expect_near((c.closed ? square() : ell()).point_at(c.distance), c.point, c.what);
  EXPECT_FLOAT_EQ(square().wrap(-5.0f), 35.0f);
  EXPECT_FLOAT_EQ(ell().wrap(-5.0f), 0.0f);
  const Polyline::Place corner = ell().place_at(12.5f);
  EXPECT_EQ(corner.segment, 1u);
  EXPECT_FLOAT_EQ(corner.t, 0.5f);
}

TEST(Polyline, TheNearestPointIsMeasuredAlongThePath) {
  struct Case {
    const char* what;
    Vec2 position;
    float distance;
  };
  const Case cases[] = {
      {"beside the first segment", {-2, 3}, 3.0f},
      {"beside the second segment", {4, 12}, 14.0f},
      {"outside the corner", {-1, 11}, 10.0f},
      {"beyond the end", {9, 10}, 15.0f},
      {"before the start", {0, -4}, 0.0f},
  };
  for (const Case& c : cases) EXPECT_NEAR(ell().nearest(c.position), c.distance, 1e-5f) << c.what;
}

// A hairpin: 20 m up, 2 m across, 20 m back down. A point between the two
// strands is nearer the way back; a window keeps a follower on its own strand.
TEST(Polyline, AWindowKeepsTheNearestPointOnThePartOfThePathBeingFollowed) {
  const Polyline hairpin({{0, 0}, {0, 20}, {2, 20}, {2, 0}});
  const Vec2 between{1.2f, 5.0f};
  EXPECT_NEAR(hairpin.nearest(between), 37.0f, 1e-4f) << "the whole path: the way back is nearer";
  EXPECT_NEAR(hairpin.nearest(between, 4.0f, 1.0f, 5.0f), 5.0f, 1e-4f) << "the window holds it on the way up";
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_NEAR(hairpin.nearest(between, 4.0f, 0.5f, inf), 37.0f, 1e-4f) << "an open-ended window reaches the way back";
  EXPECT_FLOAT_EQ(hairpin.nearest(between, 60.0f, 1.0f, 5.0f), 60.0f) << "no segment in the window: the hint";

  // On a loop the window reaches round the seam: just behind the start is
  // near the end of the last lap, not at the far side.
  const Polyline loop = square();
  EXPECT_NEAR(loop.nearest({1, -0.5f}, 0.5f, 3.0f, 3.0f), 39.0f, 1e-4f);
  EXPECT_NEAR(loop.nearest({-0.5f, 1}, 39.5f, 3.0f, 3.0f), 1.0f, 1e-4f);
}

TEST(Polyline, PathsWithoutSegmentsAndRepeatedPointsGiveFiniteAnswers) {
  const Polyline empty;
  EXPECT_EQ(empty.segment_count(), 0u);
  EXPECT_FLOAT_EQ(empty.length(), 0.0f);
  expect_near(empty.point_at(3.0f), {0, 0}, "empty");
  EXPECT_FLOAT_EQ(empty.nearest({1, 1}), 0.0f);
  EXPECT_FLOAT_EQ(empty.nearest({1, 1}, 2.0f, 1.0f, 1.0f), 0.0f);

  const Polyline one({{3, 4}}, true);
  EXPECT_EQ(one.segment_count(), 0u);
  expect_near(one.point_at(7.0f), {3, 4}, "one point");

  const Polyline repeated({{0, 0}, {0, 0}, {0, 6}, {0, 6}});
  EXPECT_FLOAT_EQ(repeated.length(), 6.0f);
  for (float d : {-1.0f, 0.0f, 3.0f, 6.0f, 9.0f}) {
    const Vec2 p = repeated.point_at(d);
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << d;
  }
  expect_near(repeated.point_at(3.0f), {0, 3}, "a repeated point is a segment of no length");
  EXPECT_NEAR(repeated.nearest({1, 2}), 2.0f, 1e-5f);
}
