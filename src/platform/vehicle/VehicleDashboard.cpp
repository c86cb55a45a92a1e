/*
 * Answers a HUD's questions about the player's car by looking the car up afresh for each one.
 * Every getter passes a small lambda and a fallback to read(), which finds the car through
 * vehicle() and applies the lambda only when there is one. Nothing is cached, so a change of
 * player car shows in the next reading.
 */
#include "platform/vehicle/VehicleDashboard.h"

#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/vehicle/SceneVehicles.h"

namespace platform {

CURBSIDE_COMPONENT_AS(platform::VehicleDashboard, "VehicleDashboard");

// Null when the object has no scene, the scene has no SceneVehicles, or no player car is set, so
// callers must check the result.
VehicleController* VehicleDashboard::vehicle() const {
  const Scene* s = object().scene();
  const auto* vehicles = s ? s->find_system<SceneVehicles>() : nullptr;
  return vehicles ? vehicles->player() : nullptr;
}

namespace {
template <class V, class F>
V read(const VehicleDashboard& d, F f, V none) {
  const VehicleController* v = d.vehicle();
  return v ? f(*v) : none;
}
}  // namespace

float VehicleDashboard::engine_rpm() const { return read(*this, [](auto& v) { return v.engine_rpm; }, 0.0f); }
float VehicleDashboard::max_engine_rpm() const { return read(*this, [](auto& v) { return v.max_engine_rpm; }, 0.0f); }
float VehicleDashboard::speed_kmh() const { return read(*this, [](auto& v) { return v.speed_kmh(); }, 0.0f); }
int VehicleDashboard::direction() const { return read(*this, [](auto& v) { return v.direction; }, 0); }
int VehicleDashboard::gear() const { return read(*this, [](auto& v) { return v.current_gear; }, 0); }
bool VehicleDashboard::neutral_gear() const { return read(*this, [](auto& v) { return v.neutral_gear; }, false); }
bool VehicleDashboard::changing_gear() const { return read(*this, [](auto& v) { return v.changing_gear; }, false); }
bool VehicleDashboard::abs() const { return read(*this, [](auto& v) { return v.abs_active; }, false); }
bool VehicleDashboard::esp() const { return read(*this, [](auto& v) { return v.esp_active; }, false); }
bool VehicleDashboard::handbrake() const { return read(*this, [](auto& v) { return v.handbrake_on(); }, false); }
bool VehicleDashboard::headlights() const { return read(*this, [](auto& v) { return v.headlights_on; }, false); }
IndicatorState VehicleDashboard::indicator() const {
  return read(*this, [](auto& v) { return v.indicator; }, IndicatorState::off);
}
float VehicleDashboard::engine_heat() const { return read(*this, [](auto& v) { return v.engine_heat; }, 0.0f); }
float VehicleDashboard::fuel() const { return read(*this, [](auto& v) { return v.fuel; }, 0.0f); }

}  // namespace platform
