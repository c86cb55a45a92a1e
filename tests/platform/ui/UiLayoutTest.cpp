// The frame's layout keeps every canvas and rectangle in line with the
// display size, those added after earlier frames included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "UiFixture.h"
#include "platform/ui/UiDrawList.h"

namespace {

using platform::Vec2;

// A rectangle at the top-right corner of its parent.
platform::SceneObject& corner_of(platform::SceneObject& parent, const std::string& name) {
  platform::SceneObject& obj = parent.add_child(name);
  auto& r = platform::UiRect::of(obj);
  r.set_anchors(Vec2(1.0f), Vec2(1.0f));
  r.set_size_delta({100.0f, 100.0f});
  r.set_anchored_position({-50.0f, -50.0f});
  return obj;
}

}  // namespace

TEST(UiLayout, CanvasesAndRectanglesAddedLaterFollowTheDisplaySize) {
  test::UiFixture ui;
  platform::SceneObject& early = corner_of(ui.canvas_object, "Early");
  ui.engine.step(test::UiFixture::kFrame);

  platform::SceneObject& second = ui.scene.create_object("Second Canvas");
  second.add_component<platform::Canvas>();
  platform::SceneObject& late_canvas = corner_of(second, "Late");
  platform::SceneObject& late_child = corner_of(ui.canvas_object, "Late Child");
  ui.engine.step(test::UiFixture::kFrame);
  const platform::Vec3 before = early.transform().local_position();
  EXPECT_EQ(late_canvas.transform().local_position(), before);
  EXPECT_EQ(late_child.transform().local_position(), before);

  ui.engine.input().set_screen_size({3000.0f, 1080.0f});
  ui.engine.step(test::UiFixture::kFrame);
  const platform::Vec3 after = early.transform().local_position();
  EXPECT_NE(after, before) << "a wider screen moves the corner out";
  EXPECT_EQ(late_canvas.transform().local_position(), after);
  EXPECT_EQ(late_child.transform().local_position(), after);
}

// A notch or rounded corners: the controls move inside the safe area at
// the same size, while a picture filling the canvas still reaches the edges.
TEST(UiLayout, ControlsStayInsideTheSafeAreaAndBackgroundsBleedPastIt) {
  test::UiFixture ui;
  platform::SceneObject& corner = corner_of(ui.canvas_object, "Corner");
  corner.add_component<platform::Image>();
  platform::SceneObject& back = ui.canvas_object.add_child("Back");
  auto& back_rect = platform::UiRect::of(back);
  back_rect.set_anchors(Vec2(0.0f), Vec2(1.0f));
  back_rect.set_size_delta(Vec2(0.0f));
  back.add_component<platform::Image>();
  platform::SceneObject& inner = corner_of(back, "Inner");  // inside the background: laid out as a control
  ui.engine.step(test::UiFixture::kFrame);
  const platform::Rect whole = platform::UiRect::of(corner).screen_rect();
  EXPECT_EQ(whole.max, Vec2(2340.0f, 1080.0f));

  struct Case {
    platform::Input::Insets insets;
    Vec2 corner_max;  // the top-right corner's outer corner
  };
  for (const Case& c : {Case{{141.0f, 0.0f, 141.0f, 0.0f}, {2199.0f, 1080.0f}},
                        Case{{0.0f, 63.0f, 90.0f, 40.0f}, {2250.0f, 1040.0f}},
                        Case{{-5.0f, NAN, 1e9f, 0.0f}, {1.0f, 1080.0f}}}) {
    ui.engine.input().set_safe_insets(c.insets);
    ui.engine.step(test::UiFixture::kFrame);
    const platform::Rect r = platform::UiRect::of(corner).screen_rect();
    EXPECT_EQ(r.max, c.corner_max);
    EXPECT_EQ(r.size(), whole.size()) << "the same size";
    EXPECT_EQ(platform::UiRect::of(inner).screen_rect().max, c.corner_max);
    const auto items = platform::ui_draw_list(ui.scene);
    const auto drawn = std::find_if(items.begin(), items.end(), [&](const platform::UiDrawItem& i) {
      return &i.graphic->object() == &back;
    });
    ASSERT_NE(drawn, items.end());
    EXPECT_EQ(drawn->screen_rect.min, Vec2(0.0f));
    EXPECT_EQ(drawn->screen_rect.max, Vec2(2340.0f, 1080.0f)) << "the background reaches the edges";
  }
}
