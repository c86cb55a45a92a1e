/*
 * Spawns one car with this component's options through the scene's SceneVehicles and keeps a
 * reference to it.
 */
#include "platform/vehicle/VehicleSpawnPoint.h"

#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/vehicle/SceneVehicles.h"
#include "platform/vehicle/VehicleController.h"

namespace platform {

CURBSIDE_COMPONENT_AS(platform::VehicleSpawnPoint, "VehicleSpawnPoint");

void VehicleSpawnPoint::spawn() {
  SpawnOptions options;
  options.as_player = as_player;
  options.controllable = controllable;
  options.engine_running = engine_running;
  SceneVehicles& vehicles = scene().system<SceneVehicles>();
  const Vec3 at = transform().position();
  const Quat rot = transform().rotation();
  // Index 0 is a valid entry, so only a negative index falls back to template_path; calling again
  // replaces the stored reference.
  spawned = car_index >= 0 ? vehicles.spawn(car_index, at, rot, options) : vehicles.spawn(template_path, at, rot, options);
}

}  // namespace platform
