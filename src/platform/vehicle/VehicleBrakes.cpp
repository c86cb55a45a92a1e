#include "platform/vehicle/VehicleBrakes.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/vehicle/VehicleController.h"

namespace platform {

namespace {

constexpr float kGravity = 9.81f;
// Friction the standstill hold may use, as a part of gravity: enough to keep
// a car on any slope a road has, as a parked car's brakes do.
constexpr float kHoldGrip = 1.0f;

}  // namespace

float VehicleBrakes::wheel_force(const VehicleWheel& w, int n, int held) const {
  const VehicleController& car = car_;
  const bool braking = car.brake_input > 0.01f;
  const float hand = std::min(car.handbrake_input, 1.0f);
  // A handbrake above 1 (a hard stop asked for by game code) holds every wheel.
  const bool hard_stop = car.handbrake_input > 1.0f;
  float brake = braking ? car.brake_input * car.brake_force / static_cast<float>(n) : 0.0f;
  if (car.use_abs && car.abs_active) brake *= 0.85f;
  if (w.handbrake && hand > 0.0f) brake += hand * car.handbrake_force / static_cast<float>(std::max(held, 1));
  if (hard_stop) brake = std::max(brake, car.brake_force / static_cast<float>(n));
  return brake;
}

void VehicleBrakes::update(float drive_force, bool sliding, int grounded) {
  VehicleController& car = car_;
  const bool braking = car.brake_input > 0.01f;
  const float hand = std::min(car.handbrake_input, 1.0f);
  car.abs_active = car.use_abs && braking && car.brake_input > 0.3f && sliding && car.speed_kmh() > 5.0f;
  // Held at a standstill: nothing drives the car and it has (nearly) stopped.
  const bool drives = std::abs(drive_force) > 1.0f && !braking && hand < 0.1f;
  car.holding = grounded >= 3 && !drives && car.speed_kmh() < car.hold_speed && car.boost_input <= 0.0f;
}

void VehicleBrakes::hold(btRigidBody& body, const btVector3& up, float h, int grounded) const {
  if (!car_.holding || grounded < 3) return;
  const btVector3 v = body.getLinearVelocity();
  const btVector3 normal = v.dot(up) * up;
  const btVector3 plane = v - normal;
  const float slide = static_cast<float>(plane.length());
  const float max_dv = kHoldGrip * kGravity * h;
  body.setLinearVelocity(slide <= max_dv ? normal : normal + plane * (1.0f - max_dv / slide));
  const btVector3 w = body.getAngularVelocity();
  body.setAngularVelocity(w - up * w.dot(up));
}

}  // namespace platform
