/*
 * Keeps the scene's cars and camera rigs in lists that the components fill by reporting their own
 * creation and end, and passes those events on as notices. spawn only clones and places a
 * template; the car enters the list through vehicle_created. Entries that are no longer valid are
 * pruned at the next report, and readers skip them until then.
 */
#include "platform/vehicle/SceneVehicles.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/resources/Resources.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleList.h"

namespace platform {

VehicleController& SceneVehicles::spawn(const std::string& template_path, const Vec3& position, const Quat& rotation,
                                        const SpawnOptions& options) {
  const SceneObject& proto = scene().engine().resources().prototype(template_path);
  auto copy = proto.clone();
  auto* vehicle = copy->get_component<VehicleController>();
  // The clone has not joined the scene yet, so a throw here leaves the scene unchanged.
  if (!vehicle) throw Fault("car template \"" + template_path + "\" has no VehicleController");
  // Placed and set up before it joins the scene, so it is created in place.
  copy->transform().set_local_position(position);
  copy->transform().set_local_rotation(rotation);
  vehicle->can_control = options.controllable;
  vehicle->engine_running = options.engine_running;
  vehicle->register_as_player = options.as_player;
  scene().add_root(std::move(copy));
  return *vehicle;
}

VehicleController& SceneVehicles::spawn(int car_index, const Vec3& position, const Quat& rotation,
                                        const SpawnOptions& options) {
  return spawn(VehicleList::of(scene().engine()).template_path(car_index), position, rotation, options);
}

void SceneVehicles::set_player(VehicleController* vehicle) {
  // Setting the same car again sends no notice. Otherwise player_ changes first, so handlers that
  // call player() see the new car.
  if (player_.get() == vehicle) return;
  player_.reset(vehicle);
  player_changed.notify(vehicle);
}

std::vector<VehicleController*> SceneVehicles::vehicles() const {
  std::vector<VehicleController*> out;
  for (const auto& v : vehicles_)
    if (auto* p = v.get()) out.push_back(p);
  return out;
}

VehicleCamera* SceneVehicles::camera() const {
  // With several active rigs the one created first wins.
  for (const auto& c : cameras_)
    if (auto* p = c.get(); p && p->is_active_and_enabled()) return p;
  return nullptr;
}

void SceneVehicles::vehicle_created(VehicleController& v) {
  std::erase_if(vehicles_, [](const Ref<VehicleController>& r) { return !r.valid(); });
  vehicles_.emplace_back(&v);
  if (v.register_as_player) set_player(&v);
  vehicle_spawned.notify(v);
}

void SceneVehicles::vehicle_gone(VehicleController& v) {
  std::erase_if(vehicles_, [&](const Ref<VehicleController>& r) { return !r.valid() || r.get() == &v; });
  // The player is cleared after this notice, so its handlers can still tell whether the lost car
  // was the player's.
  vehicle_destroyed.notify(v);
  if (player_.get() == &v) set_player(nullptr);
}

void SceneVehicles::camera_created(VehicleCamera& c) {
  std::erase_if(cameras_, [](const Ref<VehicleCamera>& r) { return !r.valid(); });
  cameras_.emplace_back(&c);
  camera_spawned.notify(c);
}

void SceneVehicles::camera_gone(VehicleCamera& c) {
  std::erase_if(cameras_, [&](const Ref<VehicleCamera>& r) { return !r.valid() || r.get() == &c; });
}

}  // namespace platform
