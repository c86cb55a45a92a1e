#pragma once
// Device input into platform::Input, one SDL event at a time: fingers on a
// touch screen (several at once, each its own id), the left mouse button as
// one more finger, keys by the names Input uses ("W", "Up", "Space",
// "Escape", "Return", "1", "F12", "LeftShift"...), and game controllers
// through SDL's game controller interface:
//   left stick x -> axis "Horizontal"
//   right trigger - left trigger, else the left stick's y -> axis "Vertical"
//   right and left trigger -> axes "Throttle" and "Brake" (0..1)
//   buttons -> keys "Gamepad_A", "_B", "_X", "_Y", "_LB", "_RB", "_Start",
//   "_Back", "_Up", "_Down", "_Left", "_Right"; Start and Back also work as
//   "Escape" (pause), the d-pad as the arrow keys.
// An accelerometer, a game controller's or the device's own, is the tilt
// sensor: its reading of gravity is the tilt Input reports (rolled like a
// steering wheel, about the axis towards the player). A controller that can
// rumble gives the game's haptic pulses.
// Positions are pixels of the drawable, origin bottom-left, y up.
#include <map>
#include <set>
#include <string>

#include <SDL.h>
#include <glm/glm.hpp>

#include "platform/core/Input.h"

namespace curbside::app {

class DeviceInput {
 public:
  // The mouse is this finger.
  static constexpr int mouse_finger = 0;

  explicit DeviceInput(platform::Input& input) : input_(&input) {}
  ~DeviceInput();
  DeviceInput(const DeviceInput&) = delete;
  DeviceInput& operator=(const DeviceInput&) = delete;

  // Sizes the events are converted with: the drawable in pixels and the
  // window in SDL coordinates (they differ on high-DPI screens).
  void set_sizes(glm::vec2 drawable, glm::vec2 window);

  // Feeds one event; returns true when it was device input.
  bool handle(const SDL_Event& e);
  // Samples the game controllers' sticks and triggers into the axes.
  void sample_controllers();
  // Lifts every finger and key this device holds (the window lost focus),
  // so nothing stays pressed while the player is elsewhere.
  void release_all();
  // Opens the device's own accelerometers (SDL's sensor subsystem).
  void open_sensors();
  // A pulse of ms milliseconds on every controller that can rumble.
  void rumble(int ms);
  // The tilt in degrees of an accelerometer's reading of gravity, in SDL's
  // axes (x right, y up, z towards the player); NaN when it says nothing.
  static float tilt_of(const float* accel);

  // The Input name of a key ("" for keys the game has no name for).
  static std::string key_name(SDL_Keycode key);

 private:
  glm::vec2 from_window(int x, int y) const;
  glm::vec2 from_touch(float x, float y) const;
  int finger_id(SDL_FingerID finger);
  void press(const std::string& key);
  void release(const std::string& key);
  void controller_button(Uint8 button, bool down);
  void zero_axes();
  void report_tilt(const float* accel);
  void update_tilt_sensor();

  platform::Input* input_;
  glm::vec2 drawable_{1.0f}, window_{1.0f};
  std::map<SDL_FingerID, int> fingers_;
  int next_finger_ = 1000;
  bool mouse_down_ = false;
  std::set<std::string> held_;
  std::map<SDL_JoystickID, SDL_GameController*> controllers_;
  std::set<SDL_JoystickID> tilting_controllers_;  // with an accelerometer switched on
  std::map<SDL_SensorID, SDL_Sensor*> sensors_;
  bool axes_set_ = false;
};

}  // namespace curbside::app
