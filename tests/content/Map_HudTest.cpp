// The driving HUD's panels of a player's first drives as the content lays
// them out, on a wide phone (2340 x 1080) and a 16:9 screen (1280 x 720):
// the tutorial's prompt and hints and SHOW ME's banner keep clear of every
// control and readout of the HUD in all four control layouts, and the loss
// and pause panels hold their buttons apart and inside. Every control here
// is at least 135 canvas units on its shorter side, every text at least 36.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/Vexa_UIDashboardDisplay.h"
#include "persistence/Save_Manager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "platform/vehicle/DrivingButton.h"

namespace {

using platform::Rect;
using platform::SceneObject;
using platform::Vec2;

constexpr float Least_Control = 135.0f;  // canvas units
constexpr float Least_Text = 36.0f;

bool overlap(const Rect& a, const Rect& b) {
  constexpr float slack = 1.0f;  // pixels
  return a.min.x < b.max.x - slack && b.min.x < a.max.x - slack && a.min.y < b.max.y - slack &&
         b.min.y < a.max.y - slack;
}
bool inside(const Rect& inner, const Rect& outer) {
  constexpr float slack = 1.0f;
  return inner.min.x >= outer.min.x - slack && inner.min.y >= outer.min.y - slack &&
         inner.max.x <= outer.max.x + slack && inner.max.y <= outer.max.y + slack;
}
Rect rect_of(SceneObject& obj) { return platform::UiRect::of(obj).screen_rect(); }

struct Screen {
  int width, height;
};
void PrintTo(const Screen& s, std::ostream* os) { *os << s.width << "x" << s.height; }

class Map_Hud : public ::testing::TestWithParam<Screen> {
 protected:
  Map_Hud() {
    Save_Manager::Set_Save_System(engine);
    engine.input().set_screen_size(Vec2(GetParam().width, GetParam().height));
    EXPECT_TRUE(engine.load_scene_now("Map"));  // the tutorial: no flag yet
    frame();
    hud = engine.scene().find("VexaCanvas");
  }
  void frame() { engine.step(1.0f / 60.0f); }
  SceneObject& at(const std::string& path) { return platform::require(engine.scene().find_path(path), path); }
  float scale() { return platform::Canvas::of(*hud)->scale_factor(); }

  // Each of my own panels' controls and texts keeps the phone-size rule.
  void expect_phone_size(SceneObject& root) {
    for (auto* b : root.get_components_in_children<platform::Button>(true)) {
      const Vec2 size = rect_of(b->object()).size() / scale();
      EXPECT_GE(std::min(size.x, size.y), Least_Control - 0.5f) << b->object().path();
    }
    for (auto* t : root.get_components_in_children<platform::Text>(true))
      EXPECT_GE(t->font_size, Least_Text) << t->object().path();
  }

  platform::Engine engine{platform::EngineConfig{CURBSIDE_SOURCE_DIR "/content", 2}};
  SceneObject* hud = nullptr;
};

TEST_P(Map_Hud, ThePromptHintsAndDemoBannerKeepClearOfTheControlsInEveryLayout) {
  ASSERT_NE(hud, nullptr);
  // The tutorial hides the pause and camera buttons, a demo shows them:
  // all of them, and the panels, at once.
  for (const char* path : {"/VexaCanvas/Gauges/Pause_Button", "/VexaCanvas/Driving_Controls/Change_Camera",
                           "/VexaCanvas/Demo_Panel", "/VexaCanvas/Tutorial_Prompt/Hint_Panel"})
    at(path).set_active(true);
  std::vector<SceneObject*> mine{&at("/VexaCanvas/Tutorial_Prompt"), &at("/VexaCanvas/Tutorial_Prompt/Hint_Panel"),
                                 &at("/VexaCanvas/Demo_Panel")};
  for (SceneObject* panel : mine) expect_phone_size(*panel);
  auto& display = *hud->get_component<Vexa_UIDashboardDisplay>();
  for (const int wheel : {1, 0})
    for (const int left : {1, 0}) {
      SCOPED_TRACE(std::string(wheel ? "wheel" : "arrows") + (left ? " on the left" : " on the right"));
      engine.store().set_int("controller_wheel", wheel);
      engine.store().set_int("Controller_Left", left);
      display.Set_Controller_Pos();
      frame();
      // Everything else a player sees or taps while driving.
      std::vector<SceneObject*> others;
      for (const char* path : {"/VexaCanvas/Gauges/Timer_Panel", "/VexaCanvas/Gauges/Speedometer",
                               "/VexaCanvas/Gauges/Lamps", "/VexaCanvas/Gauges/Turn_Direction",
                               "/VexaCanvas/Gauges/Turn_Direction_Distance", "/VexaCanvas/Gear_Panel",
                               "/VexaCanvas/Mirrors/Left_Mirror", "/VexaCanvas/Mirrors/Rear_Mirror",
                               "/VexaCanvas/Mirrors/Right_Mirror"})
        others.push_back(&at(path));
      for (auto* b : hud->get_components_in_children<platform::Button>())
        if (!b->object().is_descendant_of(*mine[0]) && !b->object().is_descendant_of(*mine[2]))
          others.push_back(&b->object());
      for (auto* b : hud->get_components_in_children<platform::DrivingButton>()) others.push_back(&b->object());
      if (SceneObject* w = engine.scene().find("Steering Wheel")) others.push_back(w);
      for (SceneObject* panel : mine)
        for (SceneObject* other : others) {
          if (!other->active_in_hierarchy()) continue;
          EXPECT_FALSE(overlap(rect_of(*panel), rect_of(*other))) << panel->path() << " and " << other->path();
        }
    }
}

TEST_P(Map_Hud, TheLossAndPausePanelsHoldTheirButtonsApartAndInside) {
  ASSERT_NE(hud, nullptr);
  struct Panel {
    const char* show;
    const char* panel;
    std::vector<const char*> buttons;
    const char* row;  // what holds the buttons
  };
  const Panel panels[] = {
      {"/VexaCanvas/Loose_Panel", "/VexaCanvas/Loose_Panel/Panel",
       {"Garage_Button", "Show_Me_Button", "Try_Again_Button", "Message"}, "/VexaCanvas/Loose_Panel/Panel"},
      {"/VexaCanvas/Settings_Panel", "/VexaCanvas/Settings_Panel/Panel",
       {"Pause_Panel/Garage_Button", "Pause_Panel/Restart_Button", "Pause_Panel/Resume_Button"},
       "/VexaCanvas/Settings_Panel/Panel/Pause_Panel"},
  };
  for (const Panel& p : panels) {
    SCOPED_TRACE(p.panel);
    at(p.show).set_active(true);
    for (int i = 0; i < 60; ++i) frame();  // the panel has popped up
    SceneObject& panel = at(p.panel);
    std::vector<SceneObject*> parts;
    for (const char* b : p.buttons) parts.push_back(&at(std::string(p.panel) + "/" + b));
    for (std::size_t i = 0; i < parts.size(); ++i) {
      EXPECT_TRUE(inside(rect_of(*parts[i]), rect_of(panel))) << parts[i]->path();
      for (std::size_t j = i + 1; j < parts.size(); ++j)
        EXPECT_FALSE(overlap(rect_of(*parts[i]), rect_of(*parts[j]))) << parts[i]->path() << " and " << parts[j]->path();
    }
    expect_phone_size(at(p.row));
    at(p.show).set_active(false);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, Map_Hud, ::testing::Values(Screen{2340, 1080}, Screen{1280, 720}),
                         [](const ::testing::TestParamInfo<Screen>& i) {
                           return std::to_string(i.param.width) + "x" + std::to_string(i.param.height);
                         });

}  // namespace
