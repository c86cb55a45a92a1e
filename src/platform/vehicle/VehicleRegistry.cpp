/*
 * Keeps references to the player's car, camera rig, HUD and audio listener in step with the
 * scene's SceneVehicles. on_create subscribes to its notices and then catches up with what already
 * exists; afterwards the handlers point the camera at the current car, whichever of the two
 * arrives first. registry_frame compares the stored player with the scene's again, then works
 * through display, keys, cursor, listener and controller type. on_destroy gives the four
 * subscriptions back.
 */
#include "platform/vehicle/VehicleRegistry.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/vehicle/SceneVehicles.h"
#include "platform/vehicle/VehicleSettings.h"

namespace platform {

CURBSIDE_COMPONENT_AS(platform::VehicleRegistry, "VehicleRegistry");

void VehicleRegistry::on_create() {
  SceneVehicles& vehicles = scene().system<SceneVehicles>();
  // The lambdas capture this, so the returned ids are kept for on_destroy to unsubscribe; a
  // handler left behind would call into a destroyed registry.
  spawned_id_ = vehicles.vehicle_spawned.subscribe([this](VehicleController& v) { on_vehicle_spawned(v); });
  destroyed_id_ = vehicles.vehicle_destroyed.subscribe([this](VehicleController& v) { on_vehicle_destroyed(v); });
  camera_id_ = vehicles.camera_spawned.subscribe([this](VehicleCamera& c) { on_camera_spawned(c); });
  player_id_ = vehicles.player_changed.subscribe([this](VehicleController* v) { on_player_changed(v); });
  original_time_scale = engine().time_scale();
  active_hud = scene().find_component<VehicleHud>();
  if (VehicleCamera* c = vehicles.camera()) on_camera_spawned(*c);
  // Cars created before the registry (earlier in the scene file) count too.
  if (!vehicles.player() && register_first_vehicle_as_player && !vehicles.vehicles().empty())
    vehicles.set_player(vehicles.vehicles().back());
  // Covers a player set before the subscription above; the camera was stored first, so it gets its
  // target here.
  if (VehicleController* p = vehicles.player()) on_player_changed(p);
  // Taking the type now keeps the first frame from reporting a change from the initial -1.
  controller_type_ = static_cast<int>(VehicleSettings::of(engine()).controller_type);
}

void VehicleRegistry::on_destroy() {
  Scene* s = object().scene();
  if (!s) return;
  SceneVehicles& vehicles = s->system<SceneVehicles>();
  vehicles.vehicle_spawned.unsubscribe(spawned_id_);
  vehicles.vehicle_destroyed.unsubscribe(destroyed_id_);
  vehicles.camera_spawned.unsubscribe(camera_id_);
  vehicles.player_changed.unsubscribe(player_id_);
}

void VehicleRegistry::on_vehicle_spawned(VehicleController& vehicle) {
  // While the flag is set, each newly spawned car takes over as player, not just the first one.
  if (register_first_vehicle_as_player) scene().system<SceneVehicles>().set_player(&vehicle);
}

void VehicleRegistry::on_vehicle_destroyed(VehicleController&) {}

void VehicleRegistry::on_camera_spawned(VehicleCamera& camera) {
  active_player_camera = camera;
  if (VehicleController* p = active_player_vehicle.get()) camera.set_target(p);
}

void VehicleRegistry::on_player_changed(VehicleController* vehicle) {
  active_player_vehicle.reset(vehicle);
  if (VehicleCamera* c = active_player_camera.get()) c->set_target(vehicle);
}

void VehicleRegistry::toggle_recording() {
  VehicleController* car = active_player_vehicle.get();
  if (!car) return;
  if (car->record_mode == RecordMode::record) car->stop_recording();
  else car->start_recording();
}

void VehicleRegistry::toggle_replay() {
  VehicleController* car = active_player_vehicle.get();
  if (!car) return;
  if (car->record_mode == RecordMode::play) car->stop_replay();
  else car->start_replay();
}

void VehicleRegistry::registry_frame() {
  Engine& engine = this->engine();
  SceneVehicles& vehicles = scene().system<SceneVehicles>();

  VehicleController* player = vehicles.player();
  // Picks up a difference that no notice has reported, so the toggles below act on the current
  // player.
  if (active_player_vehicle.get() != player) on_player_changed(player);

  if (sync_display_with_control && player)
    if (VehicleHud* hud = active_hud.get()) hud->set_display(player->can_control ? HudDisplay::full : HudDisplay::off);

  const Input& input = engine.input();
  if (!record_key.empty() && input.key_pressed(record_key)) toggle_recording();
  if (!replay_key.empty() && input.key_pressed(replay_key)) toggle_replay();
  // Copied after the toggles so that it includes any change they made this frame.
  record_mode = player ? player->record_mode : RecordMode::neutral;

  if (!slow_motion_key.empty()) {
    // slow_motion_ limits the scale change to the press and the release: with the defaults and an
    // original scale of 1, holding T sets 0.2 once and letting go sets 1 again.
    if (input.key(slow_motion_key) && !slow_motion_) {
      slow_motion_ = true;
      engine.set_time_scale(slow_motion_scale);
    } else if (!input.key(slow_motion_key) && slow_motion_) {
      slow_motion_ = false;
      engine.set_time_scale(original_time_scale);
    }
  }

  if (input.button("Cancel")) cursor_locked = false;

  if (!active_player_camera) {
    if (VehicleCamera* c = vehicles.camera()) on_camera_spawned(*c);
  }
  if (VehicleCamera* c = active_player_camera.get()) active_listener = c->object().get_component_in_children<AudioListener>(true);
  else active_listener.reset();

  const int type = static_cast<int>(VehicleSettings::of(engine).controller_type);
  if (type != controller_type_) {
    controller_type_ = type;
    controller_changed.notify();
    vehicles.controller_changed.notify();
  }
}

}  // namespace platform
