/*
 * Loads the settings once per engine, lets the launch option override the controller type, and
 * hands out the same object from then on.
 */
#include "platform/vehicle/VehicleSettings.h"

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
