#pragma once
// Short vibrations of what the player holds: a phone's motor, a gamepad's
// rumble. Code asks for a pulse of some milliseconds; each is traced as
// "haptic" {kind, ms}, whether or not the device can vibrate, and waits for
// the app, which hands it to the device after the frame (take_pulses). One
// per engine.
#include <string_view>
#include <vector>

namespace platform {

class Engine;

class Haptics {
 public:
  // The longest pulse a device is asked for.
  static constexpr int max_ms = 1000;

  // A pulse of ms milliseconds (held to 1..max_ms); kind names what it is
  // for in the trace ("collision", "win").
  void pulse(std::string_view kind, int ms);
  // The pulses asked for since the last call, in milliseconds, oldest first.
  std::vector<int> take_pulses();

  static Haptics& of(Engine& engine);

 private:
  std::vector<int> pending_;
};

}  // namespace platform
