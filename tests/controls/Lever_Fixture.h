#pragma once
// A HUD canvas "VexaCanvas" holding a gear lever and its tap area, driven by
// fingers through the engine's input, frame by frame.
//
//   Lever_Fixture f;                       // D = 160, P = 0, R = -150, lever at P
//   f.drag_lever_by(100);                  // pixels up
//   f.release_lever();
#include "controls/Vexa_Gear.h"
#include "controls/Vexa_Ray.h"
#include "platform/ui/UiFixture.h"

namespace controls_test {

struct Rest_Heights {
  float d = 160.0f;
  float p = 0.0f;
  float r = -150.0f;
};

class Lever_Fixture {
 public:
  // The lever sits at the canvas centre x = 2000, its local height measured
  // from the canvas centre; the tap area is a full-height strip at x = 200.
  explicit Lever_Fixture(Rest_Heights h = {}, float start_y = 0.0f, platform::Vec2 screen = {2340.0f, 1080.0f})
      : ui(screen) {
    ui.canvas_object.set_name("VexaCanvas");
    platform::SceneObject& track = ui.canvas_object.add_child("Gear_Track");
    auto& track_rect = platform::UiRect::of(track);
    track_rect.set_anchors({0.0f, 0.0f}, {1.0f, 1.0f});
    track_rect.set_size_delta({0.0f, 0.0f});

    platform::SceneObject& lever_object = ui.add("Gear_Lever", {0.0f, 0.0f}, {120.0f, 60.0f}, &track);
    lever_object.add_component<platform::Image>();
    auto& rect = platform::UiRect::of(lever_object);
    rect.set_anchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.set_anchored_position({830.0f, start_y});
    lever_object.set_active(false);
    lever = &lever_object.add_component<Vexa_Gear>();
    lever->D_Gear_Position = h.d;
    lever->P_Gear_Position = h.p;
    lever->R_Gear_Position = h.r;
    lever_object.set_active(true);

    platform::SceneObject& area = ui.add("Gear_Tap_Area", {200.0f, 540.0f}, {200.0f, 1080.0f}, &track);
    area.add_component<platform::Image>().color = platform::Color(0.0f);
    tap_area = &area.add_component<Vexa_Ray>();
    ui.frame();  // first frames: the tap area finds the canvas
  }

  float lever_height() const { return lever->Lever_Height(); }
  // The lever's centre on screen, in pixels.
  platform::Vec2 lever_pixels() { return platform::UiRect::of(lever->object()).screen_center(); }

  void press_lever() {
    finger_at = lever_pixels();
    ui.down(1, finger_at);
    ui.frame();
  }
  // Moves the pressed finger up by dy pixels in one frame.
  void drag_by(float dy) {
    finger_at.y += dy;
    ui.move(1, finger_at);
    ui.frame();
  }
  void release() {
    ui.up(1);
    ui.frame();
  }
  // A finger on the tap area at a height in pixels, lifted at another.
  void tap_area_at(float down_y, float up_y) {
    ui.down(2, {200.0f * ui.canvas.scale_factor(), down_y});
    ui.frame();
    ui.engine.input().touch_up(2, {200.0f * ui.canvas.scale_factor(), up_y});
    ui.frame();
  }
  // Frames until the lever stops snapping (at most `limit`); how many ran.
  int frames_to_settle(int limit = 100) {
    int n = 0;
    while (lever->Is_Ready_Reposition_Gear_Image && n < limit) {
      ui.frame();
      ++n;
    }
    return n;
  }

  test::UiFixture ui;
  Vexa_Gear* lever = nullptr;
  Vexa_Ray* tap_area = nullptr;
  platform::Vec2 finger_at{0.0f};
};

}  // namespace controls_test
