#pragma once
// Device input as the game sees it in one frame: touches with phases and
// pixel positions, keys by name, the named axes "Horizontal" and
// "Vertical" and button "Cancel", and the tilt of the device. Filled by the window (src/app) or by a
// script before each frame; the engine clears the per-frame edges after it.
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

enum class TouchPhase { began, moved, stationary, ended, canceled };

struct Touch {
  int id = 0;
  TouchPhase phase = TouchPhase::began;
  Vec2 position{0.0f};  // pixels, origin bottom-left, y up
  Vec2 delta{0.0f};
};

class Input {
 public:
  // Touches. Several fingers at once, each with its own id.
  void touch_down(int id, Vec2 pos);
  void touch_move(int id, Vec2 pos);
  void touch_up(int id, Vec2 pos);
  void touch_up(int id);
  // Touches of this frame, including those that ended in it.
  const std::vector<Touch>& touches() const { return touches_; }
  std::optional<Touch> touch(int id) const;

  // Keys by name: "W", "A", "Up", "Left", "Space", "Escape", "Return", "F12"...
  void key_down(const std::string& key);
  void key_up(const std::string& key);
  bool key(const std::string& key) const { return held_.count(key) > 0; }
  bool key_pressed(const std::string& key) const { return pressed_.count(key) > 0; }
  bool key_released(const std::string& key) const { return released_.count(key) > 0; }
  // The keys that went down this frame, by name.
  const std::set<std::string>& keys_pressed() const { return pressed_; }

  // Named axes in -1..1. Keys feed them; a gamepad may set them directly.
  void set_axis(const std::string& name, float value);
  float axis(const std::string& name) const;
  bool button(const std::string& name) const;  // "Cancel": Escape

  // The device's tilt, for steering by tilting it: how far the screen is
  // turned like a steering wheel, in degrees (positive: clockwise, to the
  // right). A device with a tilt sensor says so; a reading is reported as
  // it comes, as the sensor gives it (it may be NaN), and tilt() is this
  // frame's newest, if one came. A sensor may stop reporting at any time.
  void set_tilt_sensor(bool present) { tilt_sensor_ = present; }
  bool tilt_sensor() const { return tilt_sensor_; }
  void report_tilt(float degrees) { tilt_ = degrees; }
  std::optional<float> tilt() const { return tilt_; }
  // The game steers by tilt: a device that must ask the player before it
  // reads its sensor asks now.
  void want_tilt(bool wanted) { tilt_wanted_ = wanted; }
  bool tilt_wanted() const { return tilt_wanted_; }

  // Whether the player has a keyboard (a desktop; not a phone's browser).
  void set_keyboard(bool present) { keyboard_ = present; }
  bool keyboard() const { return keyboard_; }

  // Screen size in pixels; the UI converts canvas units with it.
  void set_screen_size(Vec2 size) { screen_size_ = size; }
  Vec2 screen_size() const { return screen_size_; }
  // The safe area: how far in from each edge of the screen, in pixels, the
  // part begins that no notch, rounded corner or system bar covers. The
  // canvases lay their controls out inside it. Zero on a desktop.
  struct Insets {
    float left = 0.0f, bottom = 0.0f, right = 0.0f, top = 0.0f;
    bool operator==(const Insets&) const = default;
  };
  void set_safe_insets(Insets insets) { safe_insets_ = insets; }
  Insets safe_insets() const { return safe_insets_; }

  // True for the frame after the game came back to the front (its page or
  // window had been hidden: another app or tab, the screen off); the drive
  // then shows its pause panel.
  void set_resumed() { resumed_ = true; }
  bool resumed() const { return resumed_; }

  // Where a named on-screen control is, in pixels (the UI installs this so
  // scripts can press controls by name).
  using ControlLocator = std::function<std::optional<Vec2>(const std::string&)>;
  // The owner is whoever installed the locator: clearing with another owner
  // does nothing, so a scene that goes after its successor installed one
  // leaves the successor's in place.
  void set_control_locator(ControlLocator f, const void* owner = nullptr) {
    locator_ = std::move(f);
    locator_owner_ = owner;
  }
  const void* control_locator_owner() const { return locator_owner_; }
  void clear_control_locator(const void* owner) {
    if (owner != locator_owner_) return;
    locator_ = nullptr;
    locator_owner_ = nullptr;
  }
  std::optional<Vec2> locate_control(const std::string& name) const;

  // Called by the engine at the end of every frame.
  void end_frame();
  void clear();

 private:
  std::vector<Touch> touches_;
  std::set<std::string> held_, pressed_, released_;
  std::map<std::string, float> axes_;
  Vec2 screen_size_{2340.0f, 1080.0f};
  Insets safe_insets_;
  bool resumed_ = false;
  bool tilt_sensor_ = false;
  std::optional<float> tilt_;
  bool tilt_wanted_ = false;
  bool keyboard_ = true;
  ControlLocator locator_;
  const void* locator_owner_ = nullptr;
};

}  // namespace platform
