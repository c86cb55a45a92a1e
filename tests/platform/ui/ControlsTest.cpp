// Toggles, sliders and drop-down lists driven by fingers.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

using platform::Vec2;
using test::UiFixture;

TEST(UiToggle, AClickFlipsItAndShowsTheCheckmark) {
  UiFixture f;
  auto& obj = f.add_image("Wheel_Check_Toggle", {500, 500}, {100, 100}).object();
  auto& check = f.add_image("Checkmark", {50, 50}, {80, 80}, &obj);
  // Takes the checkmark out of hit testing, so a tap in the middle lands on the toggle's own
  // image.
  check.raycast_target = false;
  auto& t = obj.add_component<platform::Toggle>();
  t.checkmark = check;
  t.set_is_on_without_notify(false);
  std::vector<bool> seen;
  t.add_listener([&](bool on) { seen.push_back(on); });
  EXPECT_FALSE(check.enabled());
  f.tap({500, 500});
  EXPECT_TRUE(t.is_on());
  EXPECT_TRUE(check.enabled());
  t.set_interactable(false);
  f.tap({500, 500});
  EXPECT_TRUE(t.is_on());
  t.set_is_on(true);  // no change, no call
  // Only the first tap reported: the second met a control that was not interactable, and the last
  // call asked for the state it already had.
  EXPECT_EQ(seen, std::vector<bool>{true});
}

TEST(UiSlider, ValuesAreHeldInsideTheRange) {
  struct Case {
    float min, max;
    bool whole;
    float set, expected;
  };
  // Out-of-range values stop at the nearer end, so 1.5 gives 1 and -2 gives 0. Whole numbers round
  // to the nearest, 3.4 to 3 and 9.6 to 10, and NaN comes out as the minimum.
  const Case cases[] = {
      {0, 1, false, 0.5f, 0.5f}, {0, 1, false, 1.5f, 1.0f},  {0, 1, false, -2.0f, 0.0f},
      {0, 10, true, 3.4f, 3.0f}, {0, 10, true, 9.6f, 10.0f}, {0, 1, false, std::nanf(""), 0.0f},
  };
  for (const auto& c : cases) {
    UiFixture f;
    auto& s = f.add_image("Slider", {500, 500}, {400, 40}).object().add_component<platform::Slider>();
    s.min_value = c.min;
    s.max_value = c.max;
    s.whole_numbers = c.whole;
    s.set_value(c.set);
    EXPECT_FLOAT_EQ(s.value(), c.expected) << c.set;
  }
}

TEST(UiSlider, PressAndDragSetTheValueAlongTheTrackAndMoveTheFill) {
  UiFixture f;
  auto& obj = f.add_image("loadbar", {700, 500}, {400, 40}).object();
  auto& area = f.add("Fill Area", {200, 20}, {400, 40}, &obj);
  auto& fill = platform::UiRect::of(f.add_image("Fill", {0, 0}, {0, 0}, &area).object());
  fill.set_anchors({0, 0}, {0, 1});
  fill.set_pivot({0, 0.5f});
  // With no size of its own the fill is exactly as large as its anchors span, so its right edge
  // shows the slider's value.
  fill.set_size_delta({0, 0});
  auto& s = obj.add_component<platform::Slider>();
  s.fill_rect = fill;
  std::vector<float> seen;
  s.add_listener([&](float v) { seen.push_back(v); });

  f.down(1, {600, 500});  // a quarter along the 400-unit track from x = 500
  f.frame();
  EXPECT_FLOAT_EQ(s.value(), 0.25f);
  EXPECT_NEAR(fill.screen_rect().max.x, 600.0f, 0.01f);
  // 300 units along the 400-unit track is 0.75; the 20 units of upward movement do not count.
  f.move(1, {800, 520});
  f.frame();
  f.move(1, {1000, 520});  // past the end: held at 1
  f.frame();
  f.up(1);
  f.frame();
  EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.75f, 1.0f}));

  s.set_interactable(false);
  // On an interactable slider this tap would give 0.25.
  f.tap({600, 500});
  EXPECT_FLOAT_EQ(s.value(), 1.0f);
  s.set_value_without_notify(0.5f);  // the loading bar is set from code
  EXPECT_EQ(seen.size(), 3u);
  // Half of 400 units from x = 500 puts the fill's edge at 700, though no listener was called.
  EXPECT_NEAR(fill.screen_rect().max.x, 700.0f, 0.01f);
}

TEST(UiDropdown, OpenChooseAndCloseWithFingers) {
  UiFixture f;
  auto& obj = f.add_image("mobileControllers", {500, 800}, {300, 60}).object();
  auto& caption = f.add("Label", {150, 30}, {300, 60}, &obj).add_component<platform::Text>();
  auto& d = obj.add_component<platform::Dropdown>();
  d.caption = caption;
  d.options = {"Touchscreen", "Steering wheel", "Gyro"};
  d.item_height = 50;
  f.add_image("Later sibling", {500, 650}, {400, 200});  // would cover a list drawn in place
  std::vector<int> seen;
  d.add_listener([&](int v) { seen.push_back(v); });
  // Fills the caption but adds nothing to seen, as the check for a lone 2 further down shows.
  d.set_value(0);
  EXPECT_EQ(caption.text, "Touchscreen");

  // The control spans y 770..830, so the rows lie at 720..770, 670..720 and 620..670. The later
  // sibling covers 550..750, so row 2 can be hit only if the list is drawn above it.
  f.tap({500, 800});
  ASSERT_TRUE(d.is_open());
  ASSERT_EQ(d.list()->child_count(), 3);
  // Rows hang below the control, 50 units each: row 2 spans y 620..670.
  EXPECT_EQ(f.ui().hit_test({500, 645})->name(), "Item 2");
  f.tap({500, 645});
  EXPECT_FALSE(d.is_open());
  EXPECT_EQ(d.value(), 2);
  EXPECT_EQ(caption.text, "Gyro");

  f.tap({500, 800});
  f.tap({1800, 200});  // anywhere else closes it without a choice
  EXPECT_FALSE(d.is_open());
  EXPECT_EQ(seen, std::vector<int>{2});

  d.set_interactable(false);
  f.tap({500, 800});
  EXPECT_FALSE(d.is_open());
  // Three options make 2 the highest index, so 7 ends there.
  d.set_value(7);  // held inside the options
  EXPECT_EQ(d.value(), 2);
}
