#include "app/ScriptedDevice.h"

#include <SDL.h>

namespace curbside::app {

namespace {

constexpr SDL_TouchID script_touch_device = 0x5C41;  // any id no real device has

void push_finger(Uint32 type, const platform::Touch& t, glm::vec2 drawable) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.timestamp = SDL_GetTicks();
  e.tfinger.touchId = script_touch_device;
  e.tfinger.fingerId = t.id;
  e.tfinger.x = t.position.x / drawable.x;
  // SDL wants fractions of the window with y running down, while the touch position runs up: y 270
  // of 1080 becomes 0.75.
  e.tfinger.y = 1.0f - t.position.y / drawable.y;
  e.tfinger.pressure = type == SDL_FINGERUP ? 0.0f : 1.0f;
  SDL_PushEvent(&e);
}

}  // namespace

ScriptedDevice::ScriptedDevice(platform::InputScript script, platform::Input& game_input)
    : script_(std::move(script)), game_(&game_input) {
  for (const auto& a : script_.actions())
    if ((a.verb == "key_down" || a.verb == "key_up" || a.verb == "key") && !a.args.empty()) keys_.insert(a.args[0]);
  if (script_.has_tilt()) game_input.set_tilt_sensor(true);
  // Named controls are where the game's UI puts them.
  shadow_.set_control_locator([this](const std::string& name) { return game_->locate_control(name); });
}

bool ScriptedDevice::apply(double now, glm::vec2 drawable) {
  drawable = glm::max(drawable, glm::vec2(1.0f));
  shadow_.set_screen_size(drawable);
  const bool go_on = script_.apply(now, shadow_);
  for (const auto& key : keys_) {
    const bool down = shadow_.key_pressed(key), up = shadow_.key_released(key);
    if (!down && !up) continue;
    const SDL_Keycode code = SDL_GetKeyFromName(key.c_str());
    if (code == SDLK_UNKNOWN) {
      // A name no keyboard has reaches the game as it is.
      if (down) game_->key_down(key);
      if (up) game_->key_up(key);
      continue;
    }
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.timestamp = SDL_GetTicks();
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = code;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(code);
    SDL_PushEvent(&e);
    // Down and up within one frame: both, in that order.
    if (down && up) {
      e.type = SDL_KEYUP;
      e.key.state = SDL_RELEASED;
      SDL_PushEvent(&e);
    }
  }
  for (const auto& t : shadow_.touches()) {
    switch (t.phase) {
      case platform::TouchPhase::began: push_finger(SDL_FINGERDOWN, t, drawable); break;
      case platform::TouchPhase::moved: push_finger(SDL_FINGERMOTION, t, drawable); break;
      case platform::TouchPhase::ended:
      case platform::TouchPhase::canceled: push_finger(SDL_FINGERUP, t, drawable); break;
      case platform::TouchPhase::stationary: break;
    }
  }
  // A tilt has no SDL event: it reaches the game as the sensor's reading.
  if (auto tilt = shadow_.tilt()) game_->report_tilt(*tilt);
  shadow_.end_frame();
  return go_on;
}

}  // namespace curbside::app
