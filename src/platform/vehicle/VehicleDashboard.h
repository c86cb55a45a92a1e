#pragma once
// The dashboard readout of the player's car, for a HUD on the same object:
// engine speed, speed, direction, gear, neutral and gear-change flags, ABS,
// ESP, handbrake, headlights, indicators, engine heat and fuel. Every value
// is read from the scene's player car when asked (zero while there is none).
#include "platform/core/Component.h"
#include "platform/vehicle/VehicleController.h"

namespace platform {

class VehicleDashboard : public Component {
 public:
  VehicleController* vehicle() const;
  bool has_vehicle() const { return vehicle() != nullptr; }

  float engine_rpm() const;
  float max_engine_rpm() const;
  float speed_kmh() const;
  int direction() const;
  int gear() const;  // the gearbox's gear index
  bool neutral_gear() const;
  bool changing_gear() const;
  bool abs() const;
  bool esp() const;
  bool handbrake() const;
  bool headlights() const;
  IndicatorState indicator() const;
  float engine_heat() const;
  float fuel() const;
};

}  // namespace platform
