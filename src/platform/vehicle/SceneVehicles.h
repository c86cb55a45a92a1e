#pragma once
// The vehicle package's per-scene bookkeeping (scene.system<SceneVehicles>()):
// the cars and camera rigs of the scene, which car is the player's, the
// notices the scene-wide registry subscribes to, and spawning a car from a
// template.
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneSystem.h"
#include "platform/vehicle/Notice.h"

namespace platform {

class VehicleController;
class VehicleCamera;

struct SpawnOptions {
  bool as_player = true;
  bool controllable = true;
  bool engine_running = true;
};

class SceneVehicles : public SceneSystem {
 public:
  explicit SceneVehicles(Scene& scene) : SceneSystem(scene) {}

  Notice<VehicleController&> vehicle_spawned;    // a car was created in the scene
  Notice<VehicleController&> vehicle_destroyed;  // a car is being destroyed
  Notice<VehicleCamera&> camera_spawned;         // a camera rig was created
  Notice<VehicleController*> player_changed;     // the player car changed (nullptr: none)
  Notice<> controller_changed;                   // the settings' controller type changed

  // Creates a car from a template at a placement. As the player car it is
  // registered before the spawn notice goes out.
  VehicleController& spawn(const std::string& template_path, const Vec3& position, const Quat& rotation,
                           const SpawnOptions& options = {});
  // The same for an entry of the vehicle list.
  VehicleController& spawn(int car_index, const Vec3& position, const Quat& rotation, const SpawnOptions& options = {});

  VehicleController* player() const { return player_.get(); }
  void set_player(VehicleController* vehicle);
  std::vector<VehicleController*> vehicles() const;
  VehicleCamera* camera() const;

  // By the components themselves.
  void vehicle_created(VehicleController& v);
  void vehicle_gone(VehicleController& v);
  void camera_created(VehicleCamera& c);
  void camera_gone(VehicleCamera& c);

 private:
  std::vector<Ref<VehicleController>> vehicles_;
  std::vector<Ref<VehicleCamera>> cameras_;
  Ref<VehicleController> player_;
  VehicleController* spawning_player_ = nullptr;
};

}  // namespace platform
