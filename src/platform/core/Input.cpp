#include "platform/core/Input.h"

#include <algorithm>

namespace platform {

void Input::touch_down(int id, Vec2 pos) {
  // An ended touch stays listed until end_frame(), so a finger that returns with the same id gets
  // a second entry.
  for (auto& t : touches_) {
    if (t.id == id && t.phase != TouchPhase::ended && t.phase != TouchPhase::canceled) {
      t.delta = pos - t.position;
      t.position = pos;
      t.phase = TouchPhase::moved;
      return;
    }
  }
  touches_.push_back({id, TouchPhase::began, pos, Vec2(0.0f)});
}

void Input::touch_move(int id, Vec2 pos) {
  for (auto& t : touches_) {
    if (t.id == id && t.phase != TouchPhase::ended && t.phase != TouchPhase::canceled) {
      // Deltas add up over the frame: moves from x 10 to 14 to 17 give 7.
      t.delta += pos - t.position;
      t.position = pos;
      // A touch that began this frame keeps that phase, or its start would go unseen.
      if (t.phase != TouchPhase::began) t.phase = TouchPhase::moved;
      return;
    }
  }
}

void Input::touch_up(int id, Vec2 pos) {
  for (auto& t : touches_) {
    if (t.id == id && t.phase != TouchPhase::ended && t.phase != TouchPhase::canceled) {
      t.delta += pos - t.position;
      t.position = pos;
      t.phase = TouchPhase::ended;
      return;
    }
  }
}

void Input::touch_up(int id) {
  if (auto t = touch(id)) touch_up(id, t->position);
}

std::optional<Touch> Input::touch(int id) const {
  for (const auto& t : touches_)
    if (t.id == id) return t;
  return std::nullopt;
}

void Input::key_down(const std::string& key) {
  // insert() reports whether the key was new, so a repeated down event does not count as another
  // press.
  if (held_.insert(key).second) pressed_.insert(key);
}

void Input::key_up(const std::string& key) {
  if (held_.erase(key)) released_.insert(key);
}

void Input::set_axis(const std::string& name, float value) { axes_[name] = std::clamp(value, -1.0f, 1.0f); }

float Input::axis(const std::string& name) const {
  float v = 0.0f;
  if (auto it = axes_.find(name); it != axes_.end()) v = it->second;
  // Keys add to the stored value before the clamp: 0.5 with D held makes 1.5, returned as 1.
  if (name == "Horizontal") {
    if (key("D") || key("Right")) v += 1.0f;
    if (key("A") || key("Left")) v -= 1.0f;
  } else if (name == "Vertical") {
    if (key("W") || key("Up")) v += 1.0f;
    if (key("S") || key("Down")) v -= 1.0f;
  }
  return std::clamp(v, -1.0f, 1.0f);
}

bool Input::button(const std::string& name) const {
  if (name == "Cancel") return key("Escape");
  return key(name);
}

std::optional<Vec2> Input::locate_control(const std::string& name) const {
  if (!locator_) return std::nullopt;
  return locator_(name);
}

void Input::end_frame() {
  resumed_ = false;
  tilt_.reset();
  pressed_.clear();
  released_.clear();
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::ended || t.phase == TouchPhase::canceled; });
  for (auto& t : touches_) {
    t.phase = TouchPhase::stationary;
    t.delta = Vec2(0.0f);
  }
}

void Input::clear() {
  touches_.clear();
  held_.clear();
  pressed_.clear();
  released_.clear();
  axes_.clear();
  resumed_ = false;
  tilt_.reset();
}

}  // namespace platform
