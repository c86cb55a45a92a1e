#pragma once
// A car's sounds following its state: the engine's pitch and volume with its
// speed and the throttle, wind with the car's speed, reversing, tyres
// skidding under the brake, boost, turbo and blow-off, the engine starting,
// and a crash louder with the hit. The sources are the car's authored sound
// fields (any may be missing). VehicleController owns one and calls it.
namespace platform {

class VehicleController;

class VehicleSounds {
 public:
  explicit VehicleSounds(VehicleController& car) : car_(car) {}

  // Once a frame.
  void update();
  void engine_starting();
  // A hit at an approach speed, metres per second.
  void crash(float speed);

 private:
  VehicleController& car_;
  float last_throttle_ = 0.0f;
};

}  // namespace platform
