#include "platform/input/Monkey.h"

#include <algorithm>
#include <iterator>

#include "platform/core/Engine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiDrawList.h"

namespace platform {

namespace {

// Keys a player's keyboard or gamepad gives the game; the window's own
// (F11, F12, Alt+Enter) are not among them.
constexpr const char* kKeys[] = {
    "W", "A", "S", "D", "Up", "Down", "Left", "Right", "Space", "LeftShift", "Return", "Escape", "Tab",
    "Backspace", "1", "2", "3", "P", "R", "T", "C", "Q", "E", "M", "Gamepad_A", "Gamepad_B", "Gamepad_X",
    "Gamepad_Y", "Gamepad_LB", "Gamepad_RB", "Gamepad_Start", "Gamepad_Back"};
constexpr const char* kAxes[] = {"Horizontal", "Vertical", "Throttle", "Brake"};

constexpr std::size_t max_fingers = 4;
constexpr std::size_t max_keys = 3;

bool has_pointer_handler(SceneObject* object) {
  for (SceneObject* o = object; o; o = o->parent())
    for (const auto& c : o->components())
      if (dynamic_cast<PointerHandler*>(c.get()) && c->is_active_and_enabled()) return true;
  return false;
}

}  // namespace

Vec2 Monkey::anywhere(Vec2 screen) { return {random_.range(0.0f, screen.x), random_.range(0.0f, screen.y)}; }

// A finger on the centre of a random control the scene shows now.
void Monkey::press_control(Engine& engine) {
  Scene* scene = engine.scene_or_null();
  if (!scene) return;
  std::vector<Vec2> controls;
  for (const UiDrawItem& item : ui_draw_list(*scene))
    if (item.graphic->takes_hits() && has_pointer_handler(&item.graphic->object()))
      controls.push_back(item.screen_rect.center());
  if (controls.empty()) return;
  const Vec2 at = controls[static_cast<std::size_t>(random_.range(0, static_cast<int>(controls.size())))];
  // Mostly taps; now and then a hold, as on the gas pedal.
  const int frames = random_.value() < 0.7f ? random_.range(1, 4) : random_.range(4, 180);
  const int id = first_finger + next_finger_++ % 1000000;
  engine.input().touch_down(id, at);
  fingers_.push_back({id, at, frames});
}

void Monkey::apply(Engine& engine) {
  Input& input = engine.input();
  const Vec2 screen = input.screen_size();

  // What is held: drag a little, and lift when its time is up.
  for (auto it = fingers_.begin(); it != fingers_.end();) {
    if (--it->frames_left <= 0) {
      input.touch_up(it->id, it->at);
      it = fingers_.erase(it);
      continue;
    }
    if (random_.value() < 0.4f) {
      const Vec2 step{random_.range(-60.0f, 60.0f), random_.range(-60.0f, 60.0f)};
      it->at = glm::clamp(it->at + step, Vec2(0.0f), screen);
      input.touch_move(it->id, it->at);
    }
    ++it;
  }
  for (auto it = keys_.begin(); it != keys_.end();) {
    if (--it->frames_left > 0) {
      ++it;
      continue;
    }
    input.key_up(it->name);
    it = keys_.erase(it);
  }
  if (stick_frames_left_ > 0 && --stick_frames_left_ == 0)
    for (const char* axis : kAxes) input.set_axis(axis, 0.0f);

  // Something new, now and then.
  const float roll = random_.value();
  if (roll < 0.05f && fingers_.size() < max_fingers) {
    const int id = first_finger + next_finger_++ % 1000000;
    const Vec2 at = anywhere(screen);
    input.touch_down(id, at);
    fingers_.push_back({id, at, random_.range(1, 90)});
  } else if (roll < 0.12f && fingers_.size() < max_fingers) {
    press_control(engine);
  } else if (roll < 0.15f && keys_.size() < max_keys) {
    const std::string key = kKeys[random_.range(0, static_cast<int>(std::size(kKeys)))];
    const bool held = std::any_of(keys_.begin(), keys_.end(), [&](const HeldKey& k) { return k.name == key; });
    if (!held) {
      input.key_down(key);
      keys_.push_back({key, random_.range(1, 60)});
    }
  } else if (roll < 0.16f) {
    input.set_axis(kAxes[random_.range(0, static_cast<int>(std::size(kAxes)))], random_.range(-1.0f, 1.0f));
    stick_frames_left_ = random_.range(1, 90);
  }
}

}  // namespace platform
