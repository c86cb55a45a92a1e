// Buttons: press handlers added and removed by code, authored bindings that
// call named operations, and the colour of each state on the target image.
#include <gtest/gtest.h>

#include "UiCounter.h"
#include "UiFixture.h"
#include "platform/ui/UiDrawList.h"

using platform::Button;
using platform::Color;
using test::UiCounter;
using test::UiFixture;

TEST(UiButton, RemoveAllLeavesNoHandler) {
  UiFixture f;
  auto& b = f.add_button("Purchase_Button", {500, 500}, {200, 200});
  std::vector<std::string> ran;
  b.add_listener([&] { ran.push_back("first"); });
  b.add_listener([&] { ran.push_back("second"); });
  b.remove_all_listeners();
  EXPECT_EQ(b.listener_count(), 0);
  f.tap({500, 500});
  b.press();
  EXPECT_TRUE(ran.empty());

  // Rebinding from inside a handler changes the next press, not this one.
  b.add_listener([&] {
    ran.push_back("old");
    b.remove_all_listeners();
    b.add_listener([&] { ran.push_back("new"); });
  });
  f.tap({500, 500});
  f.tap({500, 500});
  EXPECT_EQ(ran, (std::vector<std::string>{"old", "new"}));
  EXPECT_EQ(b.listener_count(), 1);
}

TEST(UiButton, AuthoredBindingsCallNamedOperationsAndStayAfterRemoveAll) {
  UiFixture f;
  auto& b = f.add_button("Paint_3", {500, 500}, {200, 200});
  auto& target = f.scene.create_object("Showcase");
  auto& counter = target.add_component<UiCounter>();
  b.on_click = {
      {target, "UiCounter", "Set_Skin", 3.0f, ""},
      {target, "UiCounter", "No_Such_Operation", 0.0f, ""},  // a broken binding ends only itself
      {target, "", "Name_It", 0.0f, "Garage"},                // no component named: the first that has it
      {target, "UiCounter", "Add", 0.0f, ""},
  };
  int listener_runs = 0;
  b.add_listener([&] { ++listener_runs; });
  b.remove_all_listeners();
  f.tap({500, 500});
  EXPECT_EQ(counter.skin, 3);
  EXPECT_EQ(counter.name, "Garage");
  EXPECT_EQ(counter.adds, 1);
  EXPECT_EQ(listener_runs, 0);
}

TEST(UiButton, StateColoursTintTheTargetImage) {
  UiFixture f;
  auto& b = f.add_button("Card", {500, 500}, {200, 200});
  b.colors.normal = Color(1, 1, 1, 1);
  b.colors.pressed = Color(0.5f, 0.5f, 0.5f, 1);
  b.colors.disabled = Color(1, 1, 1, 0.25f);
  auto* image = b.image();
  ASSERT_NE(image, nullptr);
  image->color = Color(1, 0, 0, 1);
  auto drawn = [&] {
    for (const auto& item : platform::ui_draw_list(f.scene))
      if (item.graphic == image) return item.color;
    return Color(-1);
  };
  EXPECT_EQ(drawn(), Color(1, 0, 0, 1));
  f.down(1, {500, 500});
  f.frame();
  EXPECT_EQ(drawn(), Color(0.5f, 0, 0, 1));
  f.up(1);
  f.frame();
  EXPECT_EQ(drawn(), Color(1, 0, 0, 1));
  b.set_interactable(false);
  EXPECT_EQ(drawn(), Color(1, 0, 0, 0.25f));
  // A picked card keeps its look: its disabled colour becomes its normal one.
  b.colors.disabled = b.colors.normal;
  EXPECT_EQ(drawn(), Color(1, 0, 0, 1));
}

TEST(UiButton, PressFromCodeRunsTheHandlersEvenWhenNotInteractable) {
  UiFixture f;
  auto& b = f.add_button("Win_Card_Packet_Button", {500, 500}, {200, 200});
  int runs = 0;
  b.add_listener([&] { ++runs; });
  b.set_interactable(false);
  f.tap({500, 500});
  EXPECT_EQ(runs, 0);
  b.press();
  EXPECT_EQ(runs, 1);
}
