#pragma once
// A car's brakes: the foot brake over every wheel, eased while ABS acts, the
// handbrake over its wheels, a hard stop on every wheel for a handbrake above
// 1, and the standstill hold. The hold works like static friction on a car
// that nothing drives and that has (nearly) stopped: it cancels sliding and
// turning in the ground plane with no more force than grip allows, which
// keeps a raycast car at rest from creeping sideways. VehicleController owns
// one and calls it every physics step and substep.
class btRigidBody;
class btVector3;

namespace platform {

class VehicleController;
struct VehicleWheel;

class VehicleBrakes {
 public:
  explicit VehicleBrakes(VehicleController& car) : car_(car) {}

  // The brake force on one wheel for this step's inputs, newtons; `wheels`
  // in all, `handbrake_wheels` of them on the handbrake.
  float wheel_force(const VehicleWheel& wheel, int wheels, int handbrake_wheels) const;
  // After the wheels have their forces: whether ABS acts and whether the
  // hold has the car, from the drive force, tyres sliding under the brake
  // and the wheels on the ground.
  void update(float drive_force, bool sliding, int grounded);
  // In a substep of h seconds, while the hold has the car.
  void hold(btRigidBody& body, const btVector3& up, float h, int grounded) const;

 private:
  VehicleController& car_;
};

}  // namespace platform
