#pragma once
// Seeded random input for robustness runs (--monkey SEED). Every frame,
// before the engine steps, it may put a finger down anywhere, drag or lift a
// finger it holds, tap or hold a random control on screen, press a key and
// release it later, or push a stick. It knows no scene: the controls are
// whatever the current scene's canvases show, so it runs on any scene.
//
// It feeds the engine's Input only, as a device does, so it never reaches
// the window's own ways out (closing it, F11, F12); scenes change only when
// the game's own controls change them. It draws from a generator of its
// own: the game's random numbers stay as --seed made them.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Random.h"

namespace platform {

class Engine;

class Monkey {
 public:
  explicit Monkey(std::uint64_t seed) : random_(seed) {}

  // One frame of input; call once per frame before Engine::step.
  void apply(Engine& engine);

  // Finger ids the monkey uses, clear of the devices' and scripts' own.
  static constexpr int first_finger = 1000;

 private:
  struct Finger {
    int id;
    Vec2 at;
    int frames_left;  // lifted when it reaches 0
  };
  struct HeldKey {
    std::string name;
    int frames_left;
  };

  Vec2 anywhere(Vec2 screen);
  void press_control(Engine& engine);

  Random random_;
  std::vector<Finger> fingers_;
  std::vector<HeldKey> keys_;
  int stick_frames_left_ = 0;
  int next_finger_ = 0;
};

}  // namespace platform
