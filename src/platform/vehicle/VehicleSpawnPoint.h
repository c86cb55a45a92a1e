#pragma once
// Places a car at this object's position and rotation on the scene's first
// frame: a template by resource path, or an entry of the vehicle list.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"

namespace platform {

class VehicleController;

class VehicleSpawnPoint : public Component {
 public:
  std::string template_path;  // used when car_index is negative
  int car_index = -1;         // an entry of the vehicle list
  bool as_player = true;
  bool controllable = true;
  bool engine_running = true;
  Ref<VehicleController> spawned;

  static void fields(FieldList<VehicleSpawnPoint>& f) {
    f.add("template_path", &VehicleSpawnPoint::template_path);
    f.add("car_index", &VehicleSpawnPoint::car_index);
    f.add("as_player", &VehicleSpawnPoint::as_player);
    f.add("controllable", &VehicleSpawnPoint::controllable);
    f.add("engine_running", &VehicleSpawnPoint::engine_running);
    f.op("spawn", &VehicleSpawnPoint::spawn);
  }

  void spawn();
  void on_first_frame() override { spawn(); }
};

}  // namespace platform
