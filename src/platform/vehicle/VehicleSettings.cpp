#include "platform/vehicle/VehicleSettings.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"

namespace platform {

CURBSIDE_RECORD_AS(platform::VehicleSettings, "VehicleSettings");

// Only three controller types have a name here; any other text, including a different letter case,
// gives -1.
int VehicleSettings::controller_type_named(const std::string& name) {
  if (name == "keyboard") return static_cast<int>(ControllerType::keyboard);
  if (name == "mobile") return static_cast<int>(ControllerType::mobile);
  if (name == "gamepad") return static_cast<int>(ControllerType::gamepad);
  return -1;
}

namespace {

float held_sensitivity(float sensitivity) {
  if (!std::isfinite(sensitivity)) return 1.0f;
  return std::clamp(sensitivity, VehicleSettings::min_sensitivity, VehicleSettings::max_sensitivity);
}

float curve(float value, float exponent) {
  if (!std::isfinite(value)) return 0.0f;
  const float v = std::clamp(value, -1.0f, 1.0f);
  return std::copysign(std::pow(std::abs(v), exponent), v);
}

}  // namespace

float VehicleSettings::steer_response(float steer, float sensitivity) {
  return curve(steer, 1.0f / held_sensitivity(sensitivity));
}

float VehicleSettings::steer_for_response(float response, float sensitivity) {
  return curve(response, held_sensitivity(sensitivity));
}

namespace {
// The settings one engine reads every frame.
struct EngineVehicleSettings {
  std::shared_ptr<VehicleSettings> settings;
};
}  // namespace

VehicleSettings& VehicleSettings::of(Engine& engine) {
  std::shared_ptr<VehicleSettings>& settings = engine.service<EngineVehicleSettings>().settings;
  if (!settings) {
    if (engine.resources().exists(resource_path, ".json"))
      guarded("vehicle settings", [&] { settings = engine.resources().record<VehicleSettings>(resource_path); });
    if (!settings) settings = std::make_shared<VehicleSettings>();
    // Applied after loading so that it beats the stored type: a record saying mobile with the
    // option gamepad ends as gamepad, while -1 leaves the type alone.
    const int type = controller_type_named(engine.launch_options().controller);
    if (type >= 0) settings->controller_type = static_cast<ControllerType>(type);
  }
  return *settings;
}

}  // namespace platform
