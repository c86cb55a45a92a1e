#pragma once
// A car's reversing lamp: keeps the light on its object switched on only
// while the car it belongs to (the nearest VehicleController above it) is in
// reverse. Authored as a lamp, the light shines at night only, so a driver
// backing into a place in the dark sees the ground behind the car.
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"

namespace platform {

class VehicleController;

class ReversingLamp : public Component {
 public:
  static void fields(FieldList<ReversingLamp>&) {}

  void on_first_frame() override;
  void on_frame() override;

 private:
  Ref<VehicleController> car_;
};

}  // namespace platform
