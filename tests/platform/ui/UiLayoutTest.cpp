// The frame's layout keeps every canvas and rectangle in line with the
// display size, those added after earlier frames included.
#include <gtest/gtest.h>

#include "UiFixture.h"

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
