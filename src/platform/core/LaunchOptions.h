#pragma once
// What the command line asked for that the game's packages read at run time
// (the controller type, the autopilot, a fixed level index, a lighting
// treatment, the overview, the monkey). The runner sets them on its engine at start-up;
// tests set them on theirs.
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

struct LaunchOptions {
  bool headless = false;
  bool autopilot = false;
  std::string controller;          // "", "mobile", "keyboard" or "gamepad"
  std::optional<int> level_index;  // drive this level index instead of a random one
  std::optional<int> lighting;     // start every scene in this lighting treatment
  bool overview = false;           // show the whole level from above instead of the drive's view
  std::optional<std::uint64_t> monkey;  // seed of random input every frame (input/Monkey.h)
};

}  // namespace platform
