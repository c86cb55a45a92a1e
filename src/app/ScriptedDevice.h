#pragma once
// Plays a --script in the window through the device path: the script acts
// on a shadow of the game's input, and what changed (keys pressed and
// released, fingers down, moved and up) goes into SDL's event queue as key
// and finger events, which DeviceInput then reads like a player's. So a
// scripted windowed run tests the same mapping a real keyboard and touch
// screen use.
#include <set>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Input.h"
#include "platform/input/InputScript.h"

namespace curbside::app {

class ScriptedDevice {
 public:
  ScriptedDevice(platform::InputScript script, platform::Input& game_input);

  // Runs the actions due by `now` and queues their events. Returns false
  // once the script has quit.
  bool apply(double now, glm::vec2 drawable);

 private:
  platform::InputScript script_;
  platform::Input* game_;
  platform::Input shadow_;
  std::set<std::string> keys_;  // every key the script names
};

}  // namespace curbside::app
