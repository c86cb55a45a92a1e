#include "app/web/BrowserSensors.h"

#include <emscripten.h>

#include <cmath>

namespace curbside::app {

namespace {

// sensors.js
EM_JS(int, page_has_tilt, (), { return Module.curbsideHasTilt() ? 1 : 0; });
EM_JS(int, page_has_keyboard, (), { return Module.curbsideHasKeyboard() ? 1 : 0; });
// The newest reading in degrees since the last call, NaN for one that said
// nothing, Infinity when none came.
EM_JS(double, page_take_tilt, (int wanted), { return Module.curbsideTakeTilt(wanted !== 0); });
EM_JS(void, page_vibrate, (int ms), { Module.curbsideVibrate(ms); });

}  // namespace

void BrowserSensors::install(platform::Input& input) {
  input.set_tilt_sensor(page_has_tilt() != 0);
  input.set_keyboard(page_has_keyboard() != 0);
}

void BrowserSensors::sample(platform::Input& input) {
  const double reading = page_take_tilt(input.tilt_wanted() ? 1 : 0);
  if (!std::isinf(reading)) input.report_tilt(static_cast<float>(reading));
}

void BrowserSensors::vibrate(int ms) { page_vibrate(ms); }

}  // namespace curbside::app
