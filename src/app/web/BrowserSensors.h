#pragma once
// The phone's tilt sensor, vibration motor and keyboard as the page gives
// them (the browser build only; the page's side is sensors.js): the
// device's orientation (DeviceOrientationEvent, landscape either way round)
// becomes the tilt Input reports, a haptic pulse becomes navigator.vibrate,
// and a page on a touch screen without a fine pointer has no keyboard.
// Where the browser asks the player before it tells the page the device's
// orientation (Safari), the page asks at the first tap after the game wants
// tilt steering.
#include "platform/core/Input.h"

namespace curbside::app {

class BrowserSensors {
 public:
  // What the page has: a tilt sensor, a keyboard. Once, before the first frame.
  static void install(platform::Input& input);
  // This frame's reading of the device's orientation, if one came.
  static void sample(platform::Input& input);
  static void vibrate(int ms);
};

}  // namespace curbside::app
