#include "app/DeviceInput.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace curbside::app {

namespace {

constexpr float stick_dead_zone = 0.15f;

// Returns -1 to 1, with 0 inside the dead zone. A raw value of 0.575 gives (0.575 - 0.15) / 0.85 =
// 0.5. The cap at 1 is needed because SDL's lowest value, -32768, divides to slightly beyond -1.
float stick(SDL_GameController* c, SDL_GameControllerAxis axis) {
  const float v = static_cast<float>(SDL_GameControllerGetAxis(c, axis)) / 32767.0f;
  const float a = std::abs(v);
  if (a < stick_dead_zone) return 0.0f;
  // Rescaled so the value starts at 0 just past the dead zone.
  return std::copysign(std::min(1.0f, (a - stick_dead_zone) / (1.0f - stick_dead_zone)), v);
}

}  // namespace

DeviceInput::~DeviceInput() {
  for (auto& [id, c] : controllers_) SDL_GameControllerClose(c);
  for (auto& [id, s] : sensors_) SDL_SensorClose(s);
}

void DeviceInput::open_sensors() {
  for (int i = 0; i < SDL_NumSensors(); ++i) {
    if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
    if (SDL_Sensor* s = SDL_SensorOpen(i)) sensors_[SDL_SensorGetInstanceID(s)] = s;
  }
  update_tilt_sensor();
}

void DeviceInput::update_tilt_sensor() { input_->set_tilt_sensor(!sensors_.empty() || !tilting_controllers_.empty()); }

// Gravity pulls the reading along -y while the device is held level; rolled
// clockwise by a, the reading turns to (-sin a, cos a) in x and y.
float DeviceInput::tilt_of(const float* accel) {
  const float x = accel[0], y = accel[1];
  if (!std::isfinite(x) || !std::isfinite(y) || (x == 0.0f && y == 0.0f)) return std::nanf("");
  return glm::degrees(std::atan2(-x, y));
}

void DeviceInput::report_tilt(const float* accel) { input_->report_tilt(tilt_of(accel)); }

void DeviceInput::rumble(int ms) {
  for (auto& [id, c] : controllers_) SDL_GameControllerRumble(c, 0x5000, 0xB000, static_cast<Uint32>(ms));
}

void DeviceInput::set_sizes(glm::vec2 drawable, glm::vec2 window) {
  // Sizes of at least 1 keep from_window() from dividing by zero.
  drawable_ = glm::max(drawable, glm::vec2(1.0f));
  window_ = glm::max(window, glm::vec2(1.0f));
}

// Mouse positions come in window units from the top left. With an 800 x 600 window and a 1600 x
// 1200 drawable, (100, 50) becomes (200, 1150 - 50), that is (200, 1100).
glm::vec2 DeviceInput::from_window(int x, int y) const {
  const glm::vec2 scale = drawable_ / window_;
  return {static_cast<float>(x) * scale.x, drawable_.y - static_cast<float>(y) * scale.y};
}

// SDL gives touches as fractions of the window, so the drawable size alone is needed: (0.5, 0.25)
// on 1600 x 1200 becomes (800, 900).
glm::vec2 DeviceInput::from_touch(float x, float y) const { return {x * drawable_.x, (1.0f - y) * drawable_.y}; }

// Gives a finger a small number of our own for as long as it is down. The entry is erased on
// release, so the next touch gets a new number even if SDL reuses its id.
int DeviceInput::finger_id(SDL_FingerID finger) {
  auto it = fingers_.find(finger);
  if (it != fingers_.end()) return it->second;
  const int id = next_finger_++;
  fingers_[finger] = id;
  return id;
}

std::string DeviceInput::key_name(SDL_Keycode key) {
  // Keypad digits share the names of the top row. SDL orders them 1 to 9 and then 0, so 0 needs
  // its own case below.
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return std::string(1, static_cast<char>('1' + (key - SDLK_KP_1)));
  switch (key) {
    case SDLK_KP_0: return "0";
    case SDLK_KP_ENTER: return "Return";
    // An empty name makes press() and release() ignore the key.
    case SDLK_UNKNOWN: return "";
    default: break;
  }
  // SDL's names are the ones Input uses ("W", "Up", "Space", "Escape",
  // "Return", "F11"), written without spaces: "Left Shift" is "LeftShift".
  std::string name = SDL_GetKeyName(key);
  std::erase(name, ' ');
  return name;
}

void DeviceInput::press(const std::string& key) {
  if (key.empty()) return;
  // Remembered so that release_all() can send the matching key_up.
  held_.insert(key);
  input_->key_down(key);
}

void DeviceInput::release(const std::string& key) {
  if (key.empty()) return;
  held_.erase(key);
  input_->key_up(key);
}

bool DeviceInput::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
      if (!e.key.repeat) press(key_name(e.key.keysym.sym));
      return true;
    case SDL_KEYUP:
      release(key_name(e.key.keysym.sym));
      return true;
    case SDL_MOUSEBUTTONDOWN:
      // Touches also arrive as mouse events; the finger events carry them.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
      mouse_down_ = true;
      input_->touch_down(mouse_finger, from_window(e.button.x, e.button.y));
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || !mouse_down_) return true;
      input_->touch_move(mouse_finger, from_window(e.motion.x, e.motion.y));
      return true;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouse_down_) return true;
      mouse_down_ = false;
      input_->touch_up(mouse_finger, from_window(e.button.x, e.button.y));
      return true;
    case SDL_FINGERDOWN:
      input_->touch_down(finger_id(e.tfinger.fingerId), from_touch(e.tfinger.x, e.tfinger.y));
      return true;
    case SDL_FINGERMOTION:
      if (fingers_.count(e.tfinger.fingerId))
        input_->touch_move(fingers_[e.tfinger.fingerId], from_touch(e.tfinger.x, e.tfinger.y));
      return true;
    case SDL_FINGERUP:
      if (auto it = fingers_.find(e.tfinger.fingerId); it != fingers_.end()) {
        input_->touch_up(it->second, from_touch(e.tfinger.x, e.tfinger.y));
        fingers_.erase(it);
      }
      return true;
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        if (controllers_.count(id)) {
          SDL_GameControllerClose(c);
        } else {
          controllers_[id] = c;
          const char* name = SDL_GameControllerName(c);
          platform::log_info(std::string("game controller: ") + (name ? name : "unnamed"));
          if (SDL_GameControllerHasSensor(c, SDL_SENSOR_ACCEL) &&
              SDL_GameControllerSetSensorEnabled(c, SDL_SENSOR_ACCEL, SDL_TRUE) == 0)
            tilting_controllers_.insert(id);
          update_tilt_sensor();
        }
      }
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = controllers_.find(e.cdevice.which); it != controllers_.end()) {
        SDL_GameControllerClose(it->second);
        controllers_.erase(it);
      }
      tilting_controllers_.erase(e.cdevice.which);
      update_tilt_sensor();
      return true;
    case SDL_CONTROLLERSENSORUPDATE:
      if (e.csensor.sensor == SDL_SENSOR_ACCEL) report_tilt(e.csensor.data);
      return true;
    case SDL_SENSORUPDATE:
      if (sensors_.count(e.sensor.which)) report_tilt(e.sensor.data);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      controller_button(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    default:
      return false;
  }
}

// A button sends its own Gamepad_ key and, where a shortcut is set, a keyboard key as well: D-pad
// up presses "Gamepad_Up" and then "Up". Buttons not listed do nothing.
void DeviceInput::controller_button(Uint8 button, bool down) {
  const char* key = nullptr;
  const char* shortcut = nullptr;  // the keyboard key the button also works as
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: key = "Gamepad_A"; break;
    case SDL_CONTROLLER_BUTTON_B: key = "Gamepad_B"; break;
    case SDL_CONTROLLER_BUTTON_X: key = "Gamepad_X"; break;
    case SDL_CONTROLLER_BUTTON_Y: key = "Gamepad_Y"; break;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: key = "Gamepad_LB"; break;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: key = "Gamepad_RB"; break;
    case SDL_CONTROLLER_BUTTON_START: key = "Gamepad_Start"; shortcut = "Escape"; break;
    case SDL_CONTROLLER_BUTTON_BACK: key = "Gamepad_Back"; shortcut = "Escape"; break;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: key = "Gamepad_Up"; shortcut = "Up"; break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: key = "Gamepad_Down"; shortcut = "Down"; break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: key = "Gamepad_Left"; shortcut = "Left"; break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: key = "Gamepad_Right"; shortcut = "Right"; break;
    default: return;
  }
  for (const char* k : {key, shortcut}) {
    if (!k) continue;
    if (down) press(k);
    else release(k);
  }
}

void DeviceInput::sample_controllers() {
  if (controllers_.empty()) {
    // The last controller went away: leave no axis deflected.
    if (axes_set_) zero_axes();
    return;
  }
  // With several controllers, the strongest deflection wins on each axis, so an idle one does not
  // cancel the one in use.
  float horizontal = 0.0f, vertical = 0.0f, throttle = 0.0f, brake = 0.0f;
  for (auto& [id, c] : controllers_) {
    const float h = stick(c, SDL_CONTROLLER_AXIS_LEFTX);
    const float rt = static_cast<float>(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT)) / 32767.0f;
    const float lt = static_cast<float>(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT)) / 32767.0f;
    const float stick_y = -stick(c, SDL_CONTROLLER_AXIS_LEFTY);  // SDL's y grows downwards
    // Triggers take precedence over the stick once they differ by more than the dead zone: right
    // 0.8 and left 0.1 give 0.7. Pressed equally they cancel out, and the stick decides.
    const float v = std::abs(rt - lt) > stick_dead_zone ? rt - lt : stick_y;
    // Compared by size but stored with its sign, so -0.9 beats 0.4.
    if (std::abs(h) > std::abs(horizontal)) horizontal = h;
    if (std::abs(v) > std::abs(vertical)) vertical = v;
    throttle = std::max(throttle, rt);
    brake = std::max(brake, lt);
  }
  input_->set_axis("Horizontal", horizontal);
  input_->set_axis("Vertical", vertical);
  input_->set_axis("Throttle", throttle);
  input_->set_axis("Brake", brake);
  axes_set_ = true;
}

void DeviceInput::release_all() {
  // Works on a copy, since release() erases from held_ and would invalidate the loop's iterator.
  const std::set<std::string> keys = held_;
  for (const auto& k : keys) release(k);
  for (auto& [finger, id] : fingers_) input_->touch_up(id);
  // With the fingers forgotten, their later motion and up events are ignored, so no touch is ended
  // twice.
  fingers_.clear();
  if (mouse_down_) input_->touch_up(mouse_finger);
  mouse_down_ = false;
  if (axes_set_) zero_axes();
}

void DeviceInput::zero_axes() {
  for (const char* axis : {"Horizontal", "Vertical", "Throttle", "Brake"}) input_->set_axis(axis, 0.0f);
  // With the flag cleared, the zeros are written once and not again on each sample while no
  // controller is connected.
  axes_set_ = false;
}

}  // namespace curbside::app
