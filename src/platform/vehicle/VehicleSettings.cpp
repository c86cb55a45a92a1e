#include "platform/vehicle/VehicleSettings.h"

#include "platform/core/Engine.h"
#include "platform/core/LaunchOptions.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"

namespace platform {

CURBSIDE_RECORD_AS(platform::VehicleSettings, "VehicleSettings");

int VehicleSettings::controller_type_named(const std::string& name) {
  if (name == "keyboard") return static_cast<int>(ControllerType::keyboard);
  if (name == "mobile") return static_cast<int>(ControllerType::mobile);
  if (name == "gamepad") return static_cast<int>(ControllerType::gamepad);
  return -1;
}

VehicleSettings& VehicleSettings::current() {
  // Asked for every frame: remembered per engine while its resources keep it.
  static std::weak_ptr<VehicleSettings> cached;
  static const Engine* cached_engine = nullptr;
  Engine* engine = Engine::current_or_null();
  std::shared_ptr<VehicleSettings> settings = cached_engine == engine ? cached.lock() : nullptr;
  if (!settings) {
    if (engine && engine->resources().exists(resource_path, ".json"))
      guarded("vehicle settings", [&] { settings = engine->resources().record<VehicleSettings>(resource_path); });
    if (!settings) {
      // Without the record every engine gets its own defaults.
      static std::shared_ptr<VehicleSettings> fallback;
      static const Engine* fallback_engine = nullptr;
      if (!fallback || fallback_engine != engine) {
        fallback = std::make_shared<VehicleSettings>();
        fallback_engine = engine;
      }
      settings = fallback;
    }
    cached = settings;
    cached_engine = engine;
  }
  if (!settings->launch_applied_) {
    settings->launch_applied_ = true;
    const int type = controller_type_named(LaunchOptions::current().controller);
    if (type >= 0) settings->controller_type = static_cast<ControllerType>(type);
  }
  return *settings;
}

}  // namespace platform
