// Layout: canvas scale, anchored rectangles under different display sizes,
// and the anchored position kept in step with the transform.
#include <gtest/gtest.h>

#include "UiFixture.h"

using platform::UiRect;
using platform::Vec2;
using test::UiFixture;

namespace {

void expect_near(Vec2 got, Vec2 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 0.01f) << what;
  EXPECT_NEAR(got.y, want.y, 0.01f) << what;
}

}  // namespace

TEST(UiCanvas, ScaleFactorFollowsTheScreenSize) {
  struct Case {
    Vec2 screen;
    float match;
    float scale;
  };
  const Case cases[] = {
      {{2340, 1080}, 1.0f, 1.0f},    {{1920, 1080}, 1.0f, 1.0f},      {{2400, 1200}, 1.0f, 1.11111f},
      {{1280, 720}, 1.0f, 0.66667f}, {{1170, 1080}, 0.0f, 0.5f},      {{4680, 1080}, 0.5f, 1.41421f},
      {{0, 0}, 1.0f, 1.0f},  // a window minimised to nothing keeps a usable scale
  };
  for (const auto& c : cases) {
    UiFixture f(c.screen);
    f.canvas.match = c.match;
    EXPECT_NEAR(f.canvas.scale_factor(), c.scale, 1e-4f) << c.screen.x << "x" << c.screen.y;
  }
  UiFixture f({1600, 720});
  expect_near(f.canvas.size(), {2400, 1080}, "canvas units keep the reference height");
  EXPECT_EQ(platform::Canvas::of(f.add("Deep", {0, 0}, {1, 1}, &f.add("Mid", {0, 0}, {1, 1}))), &f.canvas);
}

TEST(UiRect, AnchoredPositionsUnderTwoDisplaySizes) {
  struct Case {
    const char* name;
    Vec2 anchor_min, anchor_max, pivot, size_delta, anchored;
    bool child_of_previous;
    Vec2 min_2340, max_2340;  // on 2340x1080 (scale 1)
    Vec2 min_1600, max_1600;  // on 1600x720 (scale 2/3, canvas 2400 units wide)
  };
  const Case cases[] = {
      {"bottom left", {0, 0}, {0, 0}, {0.5f, 0.5f}, {200, 100}, {183, 175}, false,
       {83, 125}, {283, 225}, {55.333f, 83.333f}, {188.667f, 150}},
      {"bottom right", {1, 0}, {1, 0}, {0.5f, 0.5f}, {200, 100}, {-267, 117}, false,
       {1973, 67}, {2173, 167}, {1355.333f, 44.667f}, {1488.667f, 111.333f}},
      {"child at its parent's top left corner", {0, 1}, {0, 1}, {0, 1}, {50, 50}, {10, -10}, true,
       {1983, 107}, {2033, 157}, {1362, 71.333f}, {1395.333f, 104.667f}},
      {"top centre", {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {200, 100}, {0, -60}, false,
       {1070, 970}, {1270, 1070}, {733.333f, 646.667f}, {866.667f, 713.333f}},
      {"stretched along the bottom", {0, 0}, {1, 0}, {0.5f, 0}, {-100, 80}, {0, 20}, false,
       {50, 20}, {2290, 100}, {33.333f, 13.333f}, {1566.667f, 66.667f}},
  };
  UiFixture f({2340, 1080});
  std::vector<UiRect*> rects;
  platform::SceneObject* previous = nullptr;
  for (const auto& c : cases) {
    auto& obj = (c.child_of_previous ? *previous : f.canvas_object).add_child(c.name);
    auto& r = UiRect::of(obj);
    r.set_anchors(c.anchor_min, c.anchor_max);
    r.set_pivot(c.pivot);
    r.set_size_delta(c.size_delta);
    r.set_anchored_position(c.anchored);
    rects.push_back(&r);
    previous = &obj;
  }
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    expect_near(rects[i]->screen_rect().min, cases[i].min_2340, cases[i].name);
    expect_near(rects[i]->screen_rect().max, cases[i].max_2340, cases[i].name);
  }
  f.engine.input().set_screen_size({1600, 720});  // the window changes size
  f.frame();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    expect_near(rects[i]->screen_rect().min, cases[i].min_1600, cases[i].name);
    expect_near(rects[i]->screen_rect().max, cases[i].max_1600, cases[i].name);
    expect_near(rects[i]->anchored_position(), cases[i].anchored, cases[i].name);
  }
}

TEST(UiRect, TheTransformAndTheAnchoredPositionStayInStep) {
  UiFixture f;
  auto& track = f.add("Track", {2200, 500}, {100, 600});
  auto& lever_obj = track.add_child("Lever");
  auto& lever = UiRect::of(lever_obj);
  lever.set_anchors({0.5f, 0.5f}, {0.5f, 0.5f});
  lever.set_anchored_position({0, 100});
  // Centred anchors on a centred parent: the local position is the anchored one.
  EXPECT_FLOAT_EQ(lever_obj.transform().local_position().y, 100.0f);

  // Code that moves the local height (a dragged lever) moves the rectangle.
  auto p = lever_obj.transform().local_position();
  lever_obj.transform().set_local_position({p.x, 180.0f, p.z});
  EXPECT_FLOAT_EQ(lever.anchored_position().y, 180.0f);
  expect_near(lever.screen_center(), {2200, 680}, "moved by its transform");

  // Bottom anchors: the anchored position now counts from the parent's bottom.
  lever.set_anchors({0.5f, 0}, {0.5f, 0});
  expect_near(lever.screen_center(), {2200, 200 + 180}, "anchored to the bottom");
  EXPECT_FLOAT_EQ(lever.anchored_position().y, 180.0f);
  EXPECT_FLOAT_EQ(lever_obj.transform().local_position().y, 180.0f - 300.0f);

  // Moving to another parent and keeping the world place keeps the screen place.
  auto& other = f.add("Other", {400, 400}, {300, 300});
  const Vec2 before = lever.screen_center();
  lever_obj.set_parent(&other, true);
  expect_near(lever.screen_center(), before, "re-parented keeping its world place");

  // A copy placed at the world origin and moved under the canvas keeping
  // its world place sits at the screen's bottom-left corner.
  platform::SceneObject prototype("Banner");
  UiRect::of(prototype).set_anchored_position({300, 300});
  auto& banner = f.scene.instantiate(prototype);
  banner.transform().set_position({0, 0, 0});
  banner.set_parent(&f.canvas_object, true);
  expect_near(UiRect::of(banner).screen_center(), {0, 0}, "copy at the origin");
}

TEST(UiRect, RotationAndScaleOfTheTransformApply) {
  UiFixture f;
  auto& wheel_obj = f.add("Steering Wheel", {500, 400}, {200, 100});
  auto& wheel = UiRect::of(wheel_obj);
  wheel_obj.transform().set_local_euler_angles({0, 0, 90});
  EXPECT_TRUE(wheel.contains_screen_point({500, 490}));   // the long side is upright now
  EXPECT_FALSE(wheel.contains_screen_point({590, 400}));
  wheel_obj.transform().set_local_euler_angles({0, 0, 0});
  wheel_obj.transform().set_local_scale({2, 2, 1});
  expect_near(wheel.screen_rect().size(), {400, 200}, "scaled twice");
  wheel_obj.transform().set_local_scale({0, 0, 1});
  EXPECT_FALSE(wheel.contains_screen_point({500, 400}));  // scaled to nothing takes no hits
}
