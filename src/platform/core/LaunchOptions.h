#pragma once
// What the command line asked for that the game's packages read at run time
// (the controller type, the autopilot). Set once by the runner at start-up.
#include <string>

namespace platform {

struct LaunchOptions {
  bool headless = false;
  bool autopilot = false;
  std::string controller;  // "", "mobile", "keyboard" or "gamepad"

  static LaunchOptions& current() {
    static LaunchOptions options;
    return options;
  }
};

}  // namespace platform
