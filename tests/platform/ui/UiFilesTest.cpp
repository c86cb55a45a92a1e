// UI authored in a template file: fields and bindings load, a script presses
// controls by name, the draw order is the hierarchy, and a copy of the
// canvas gets its own wiring.
#include <gtest/gtest.h>

#include "UiCounter.h"
#include "platform/core/Engine.h"
#include "platform/input/InputScript.h"
#include "platform/resources/SceneLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiEventSystem.h"
#include "support/Json_Files.h"

using platform::Vec2;
using test::UiCounter;

namespace {

// Loads a HUD from JSON text, puts an instance of it in a scene and checks the result: field
// values, finding controls by name, draw order and the wiring of a copy. The tests share no state,
// since each builds its own Hud, whose run() feeds a timed script into the engine's input before
// stepping each frame. Both buttons report to the one UiCounter, Gas through an absolute path and
// Brake through a path relative to itself, so both kinds of reference get resolved.
const char* kHud = R"({"template": {
  "name": "HUD",
  "components": [{"type": "Canvas", "sort_order": 2}],
  "children": [
    {"name": "Counter", "components": [{"type": "UiCounter"}]},
    {"name": "Gas", "components": [
      {"type": "UiRect", "anchor_min": [1, 0], "anchor_max": [1, 0], "size_delta": [200, 200],
       "anchored_position": [-267, 117]},
      {"type": "Image", "sprite": "UI/Pedals/Gas", "color": [1, 1, 1, 0.9]},
      {"type": "Button", "colors": {"pressed": [0.5, 0.5, 0.5]},
       "on_click": [{"target": {"ref": "/HUD/Counter"}, "component": "UiCounter", "op": "Add"}]}]},
    {"name": "Brake", "components": [
      {"type": "UiRect", "anchor_min": [1, 0], "anchor_max": [1, 0], "size_delta": [200, 200],
       "anchored_position": [-492, 113]},
      {"type": "Image", "sprite": "UI/Pedals/Brake"},
      {"type": "Button", "on_click": [{"target": {"ref": "../Counter"}, "op": "Set_Skin", "number": 4}]}]},
    {"name": "Timer", "components": [
      {"type": "UiRect", "anchor_min": [0.5, 1], "anchor_max": [0.5, 1], "anchored_position": [0, -60]},
      {"type": "Text", "text": "<b>0:42</b>", "font_size": 48, "alignment": 1, "raycast_target": false}]}
  ]}})";

struct Hud {
  platform::Engine engine;
  platform::Scene& scene = engine.new_scene("Map");
  std::unique_ptr<platform::SceneObject> prototype =
      platform::SceneLoader::load_template(engine.resources(), test::json_from_text(kHud), "HUD");
  platform::SceneObject& hud = scene.instantiate(*prototype);

  UiCounter& counter(platform::SceneObject& root) { return *root.find_child("Counter")->get_component<UiCounter>(); }
  // Returns void because ASSERT_TRUE needs it; a script that fails to parse ends only this call,
  // and the test carries on. The script is applied before the step so that its input is there for
  // that frame.
  void run(const std::string& script_text, double seconds) {
    std::string error;
    auto script = platform::InputScript::parse(script_text, error);
    ASSERT_TRUE(script) << error;
    const double end = engine.time().real_time + seconds;
    while (engine.time().real_time < end) {
      script->apply(engine.time().real_time, engine.input());
      engine.step(1.0f / 60.0f);
    }
  }
};

}  // namespace

TEST(UiFiles, AuthoredFieldsLoad) {
  Hud h;
  auto* gas = h.hud.find_child("Gas");
  ASSERT_NE(gas, nullptr);
  // The sprite's name is the last part of its path, "UI/Pedals/Gas".
  EXPECT_EQ(gas->get_component<platform::Image>()->sprite_name(), "Gas");
  EXPECT_FLOAT_EQ(gas->get_component<platform::Image>()->color.a, 0.9f);
  // The template gives three numbers for this colour, so alpha falls back to 1.
  EXPECT_EQ(gas->get_component<platform::Button>()->colors.pressed, platform::Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(h.hud.get_component<platform::Canvas>()->sort_order, 2);
  auto* timer = h.hud.find_child("Timer")->get_component<platform::Text>();
  EXPECT_EQ(timer->plain_text(), "0:42");
  EXPECT_EQ(timer->alignment, platform::TextAlignment::upper_center);
}

TEST(UiFiles, AScriptPressesControlsByNameWhereverTheLayoutPutsThem) {
  for (const Vec2 screen : {Vec2(2340, 1080), Vec2(1600, 720)}) {
    SCOPED_TRACE(screen.x);
    Hud h;
    h.engine.input().set_screen_size(screen);
    // The canvas scales with the screen height. At 1600x720 s is 2/3, so Gas, anchored to the
    // right edge, is expected at x = 1600 - 178 = 1422 and y = 78.
    const float s = screen.y / 1080.0f;
    auto where = h.engine.input().locate_control("Gas");
    ASSERT_TRUE(where);
    EXPECT_NEAR(where->x, screen.x - 267 * s, 0.01f);
    EXPECT_NEAR(where->y, 117 * s, 0.01f);
    EXPECT_FALSE(h.engine.input().locate_control("Timer"));  // takes no hits
    EXPECT_FALSE(h.engine.input().locate_control("Nothing"));

    h.run("0.0 press Gas 0.5\n0.1 tap Brake\n", 1.0);
    // One press counts once, however many frames it spans. The 4 below is the "number" that
    // Brake's on_click passes to Set_Skin.
    EXPECT_EQ(h.counter(h.hud).adds, 1);
    EXPECT_EQ(h.counter(h.hud).skin, 4);
  }
}

TEST(UiFiles, DrawOrderIsCanvasOrderThenHierarchy) {
  Hud h;
  // Reads the scene afresh on each call, so it can be used again after a change. Counter has no
  // graphic and so is missing from the lists.
  auto names = [&] {
    std::vector<std::string> out;
    for (const auto& item : platform::ui_draw_list(h.scene)) out.push_back(item.graphic->object().name());
    return out;
  };
  auto& back = h.scene.create_object("Back");
  back.add_component<platform::Canvas>();  // sort order 0: below the HUD (2)
  back.add_child("Backdrop").add_component<platform::Image>();
  EXPECT_EQ(names(), (std::vector<std::string>{"Backdrop", "Gas", "Brake", "Timer"}));
  // Moving Gas behind its siblings gives Brake, Timer, Gas; switching Brake off then leaves Timer,
  // Gas.
  h.hud.find_child("Gas")->set_as_last_sibling();
  h.hud.find_child("Brake")->set_active(false);
  EXPECT_EQ(names(), (std::vector<std::string>{"Backdrop", "Timer", "Gas"}));
}

TEST(UiFiles, ACopyOfTheCanvasIsWiredToItsOwnObjects) {
  Hud h;
  auto& copy = h.scene.instantiate(h.hud);  // later root, same order: on top
  h.run("0.0 tap Gas\n", 0.2);
  // Both Gas buttons lie on the same spot, and only the upper one may take the tap. Its count must
  // land in the copy's Counter, although the template names the target by the absolute path
  // "/HUD/Counter".
  EXPECT_EQ(h.counter(copy).adds, 1);
  EXPECT_EQ(h.counter(h.hud).adds, 0);
  EXPECT_EQ(h.scene.system<platform::UiEventSystem>().selected(), copy.find_child("Gas"));
}
