#pragma once
// A scene with one canvas, helpers that build controls in code, and fingers
// that drive them through the engine's input, frame by frame. For the UI's
// own tests and for game tests that need a bit of UI.
//
//   test::UiFixture ui;
//   auto& gas = ui.add_button("Gas", {2000, 150}, {200, 200});
//   ui.tap({2000, 150});
//
// Placement: `center` is in canvas units from the parent's bottom-left
// corner (anchors at 0,0, pivot in the middle). On the default 2340x1080
// screen canvas units are pixels.
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiRect.h"

namespace test {

using platform::Vec2;

// Writes every pointer callback it gets, as "object:callback", to a shared log.
class PointerRecorder : public platform::PointerHandler {
 public:
  static std::vector<std::string>& log() {
    static std::vector<std::string> entries;
    return entries;
  }
  void note(const char* what) { log().push_back(object().name() + ":" + what); }
  void on_pointer_down(const platform::PointerEvent&) override { note("down"); }
  void on_pointer_up(const platform::PointerEvent&) override { note("up"); }
  void on_pointer_click(const platform::PointerEvent&) override { note("click"); }
  void on_begin_drag(const platform::PointerEvent&) override { note("begin_drag"); }
  void on_drag(const platform::PointerEvent&) override { note("drag"); }
  void on_end_drag(const platform::PointerEvent&) override { note("end_drag"); }
};

struct UiFixture {
  static constexpr float kFrame = 1.0f / 60.0f;

  platform::Engine engine;
  platform::Scene& scene;
  platform::SceneObject& canvas_object;
  platform::Canvas& canvas;

  explicit UiFixture(Vec2 screen = {2340.0f, 1080.0f})
      : scene(engine.new_scene("UiTest")),
        canvas_object(scene.create_object("Canvas")),
        canvas(canvas_object.add_component<platform::Canvas>()) {
    engine.input().set_screen_size(screen);
    PointerRecorder::log().clear();
  }

  platform::UiEventSystem& ui() { return scene.system<platform::UiEventSystem>(); }

  platform::SceneObject& add(const std::string& name, Vec2 center, Vec2 size, platform::SceneObject* parent = nullptr) {
    platform::SceneObject& obj = (parent ? *parent : canvas_object).add_child(name);
    auto& r = platform::UiRect::of(obj);
    r.set_anchors(Vec2(0.0f), Vec2(0.0f));
    r.set_size_delta(size);
    r.set_anchored_position(center);
    return obj;
  }
  platform::Image& add_image(const std::string& name, Vec2 center, Vec2 size, platform::SceneObject* parent = nullptr) {
    return add(name, center, size, parent).add_component<platform::Image>();
  }
  platform::Button& add_button(const std::string& name, Vec2 center, Vec2 size, platform::SceneObject* parent = nullptr) {
    platform::Image& image = add_image(name, center, size, parent);
    return image.object().add_component<platform::Button>();
  }
  PointerRecorder& add_recorder(const std::string& name, Vec2 center, Vec2 size,
                                platform::SceneObject* parent = nullptr) {
    platform::Image& image = add_image(name, center, size, parent);
    return image.object().add_component<PointerRecorder>();
  }

  // Fingers, in pixels; each takes effect at the next frame.
  void down(int finger, Vec2 at) { engine.input().touch_down(finger, at); }
  void move(int finger, Vec2 to) { engine.input().touch_move(finger, to); }
  void up(int finger) { engine.input().touch_up(finger); }
  void frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine.step(kFrame);
  }
  // Down in one frame, up in the next.
  void tap(Vec2 at, int finger = 1) {
    down(finger, at);
    frame();
    up(finger);
    frame();
  }
};

}  // namespace test
