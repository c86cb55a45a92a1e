#pragma once
// Drives a traffic car's mover from the platform's input axes: "Vertical"
// as both accelerator and foot brake, "Horizontal" as steering, no handbrake.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/traffic/CarMover.h"

namespace platform {

class CarControl : public Component {
 public:
  Ref<CarMover> mover;  // the mover on the same object, taken when created

  void on_create() override;
  void on_physics_step() override;
};

}  // namespace platform
