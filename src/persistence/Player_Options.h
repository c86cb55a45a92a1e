#pragma once
// The player's options beside music, sound and the control layout, as the
// game reads them from the save (Save_Keys; none has a first-run value, and
// an absent one reads as the game played before the option was there):
// tilt steering, steering sensitivity, haptics, colour assist, text size
// and reduced motion.
//
// Apply() hands what the platform carries out to it: the sensitivity to the
// vehicle settings (every steering source goes through it), the text size
// and reduced motion to platform::Accessibility. Install() has that happen
// at every scene start (the runner calls it once per engine); a settings
// panel calls Apply() after each press, so a choice counts at once. A stored
// value the panels never write (a sensitivity of 7, a text size of -1) is
// held to the nearest usable one with one warning.
#include <array>

namespace platform {
class Engine;
}

class Player_Options {
 public:
  static constexpr float Min_Sensitivity = 0.5f;
  static constexpr float Max_Sensitivity = 2.0f;
  static constexpr float Default_Sensitivity = 1.0f;
  static constexpr std::array<float, 3> Text_Scales{1.0f, 1.25f, 1.5f};
  static constexpr std::array<const char*, 3> Text_Size_Names{"NORMAL", "LARGE", "LARGEST"};

  // The fifth control layout: steering by tilting the device.
  static bool Tilt_Steering(platform::Engine& engine);
  static float Sensitivity(platform::Engine& engine);
  static bool Haptics_On(platform::Engine& engine);
  static bool Colour_Assist(platform::Engine& engine);
  // 0 normal, 1 large, 2 largest.
  static int Text_Size(platform::Engine& engine);
  static bool Reduced_Motion(platform::Engine& engine);

  static void Apply(platform::Engine& engine);
  static void Install(platform::Engine& engine);

  // A short vibration when the player has haptics on: a "haptic" trace line
  // {kind, ms}, and the device's own pulse where it can give one.
  static void Feel(platform::Engine& engine, const char* kind, int ms);
};
