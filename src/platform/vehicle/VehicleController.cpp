#include "platform/vehicle/VehicleController.h"

#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/core/Trace.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WorldPose.h"
#include "platform/vehicle/SceneVehicles.h"
#include "platform/vehicle/VehicleSettings.h"

namespace platform {

CURBSIDE_COMPONENT_AS(platform::VehicleController, "VehicleController");

namespace {

constexpr float kReverseSwitchSeconds = 0.25f;
// The driven wheels' radius of a car without any (it has no drive force; the
// engine's speed still follows the road).
constexpr float kDefaultWheelRadius = 0.33f;

// Wheel rays see solid objects only, never the car itself.
class WheelRaycaster : public btVehicleRaycaster {
 public:
  WheelRaycaster(PhysicsWorld& world, const SceneObject& car) : world_(world) {
    filter_.hit_triggers = false;
    filter_.ignore = &car;
  }

  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    const Vec3 a = from_bt(from);
    const Vec3 d = from_bt(to) - a;
    const float length = glm::length(d);
    // A ray without length has no direction to divide by, so it counts as no hit.
    if (length <= 0.0f) return nullptr;
    const auto hit = world_.ray_cast(Ray{a, d / length}, length, filter_);
    if (!hit) return nullptr;
    // Every object of our world is a rigid body (statics have no mass).
    auto* body = const_cast<btRigidBody*>(btRigidBody::upcast(static_cast<const btCollisionObject*>(hit->bullet_object)));
    if (!body) return nullptr;
    result.m_hitPointInWorld = to_bt(hit->point);
    result.m_hitNormalInWorld = to_bt(hit->normal);
    // Bullet multiplies this fraction by the ray length to get the suspension length, so it must
    // be relative to the whole ray.
    result.m_distFraction = hit->distance / length;
    return body;
  }

 private:
  PhysicsWorld& world_;
  QueryFilter filter_;
};

// Bullet's raycast vehicle, with our forces added in every substep.
class RaycastVehicle : public btRaycastVehicle {
 public:
  RaycastVehicle(const btVehicleTuning& tuning, btRigidBody* chassis, btVehicleRaycaster* ray, VehicleController& owner)
      : btRaycastVehicle(tuning, chassis, ray), owner_(owner) {}
  void updateVehicle(btScalar step) override {
    // The base update comes first: it casts the wheel rays and applies suspension and tyre forces,
    // so physics_substep sees this substep's ground contacts.
    btRaycastVehicle::updateVehicle(step);
    owner_.physics_substep(static_cast<float>(step));
  }

 private:
  VehicleController& owner_;
};

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

VehicleController::VehicleController() = default;

VehicleController::~VehicleController() {
  // on_disable has dropped the vehicle already; this only guards the world.
  if (vehicle_ && world_) world_->detach_action(*vehicle_);
}

RigidBody* VehicleController::rigid_body() const { return object().get_component<RigidBody>(); }

Vec3 VehicleController::velocity() const {
  if (chassis_) return from_bt(chassis_->getLinearVelocity());
  const RigidBody* rb = rigid_body();
  return rb ? rb->velocity() : Vec3(0.0f);
}

float VehicleController::forward_speed_kmh() const {
  // Signed: rolling backwards gives a negative speed. 10 m/s along the nose reads 36.
  return glm::dot(velocity(), transform().forward()) * 3.6f;
}

float VehicleController::speed_kmh() const { return std::abs(forward_speed_kmh()); }

float VehicleController::steer_limit() const {
  const float s = speed_kmh();
  if (s <= full_steer_speed) return max_steer_angle;
  // Between the two speeds the lock changes linearly; halfway, t is 0.5 and the limit is the mean
  // of both angles. The floor of 1 avoids a division by zero when the speeds are equal.
  const float t = clamp01((s - full_steer_speed) / std::max(1.0f, high_steer_speed - full_steer_speed));
  return max_steer_angle + (high_speed_steer_angle - max_steer_angle) * t;
}

bool VehicleController::is_player() const {
  const Scene* s = object().scene();
  if (!s) return false;
  const auto* vehicles = s->find_system<SceneVehicles>();
  return vehicles && vehicles->player() == this;
}

bool VehicleController::wheel_on_ground(int index) const {
  if (!vehicle_ || index < 0 || index >= vehicle_->getNumWheels()) return false;
  return vehicle_->getWheelInfo(index).m_raycastInfo.m_isInContact;
}

int VehicleController::wheels_on_ground() const {
  int grounded = 0;
  if (vehicle_)
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) grounded += vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact;
  return grounded;
}

bool VehicleController::tyres_sliding(float grip) const {
  if (vehicle_)
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
      const btWheelInfo& info = vehicle_->getWheelInfo(i);
      if (info.m_raycastInfo.m_isInContact && info.m_skidInfo < grip) return true;
    }
  return false;
}

void VehicleController::start_engine() {
  if (Drivetrain::start_engine()) sounds_.engine_starting();
}





void VehicleController::on_create() { scene().system<SceneVehicles>().vehicle_created(*this); }

void VehicleController::on_enable() { build_vehicle(); }

void VehicleController::on_disable() { drop_vehicle(); }

void VehicleController::on_destroy() {
  drop_vehicle();
  if (Scene* s = object().scene()) s->system<SceneVehicles>().vehicle_gone(*this);
}

bool VehicleController::build_vehicle() {
  RigidBody* rb = rigid_body();
  if (!rb || !rb->is_active_and_enabled()) return false;
  btRigidBody* body = rb->bullet_body();
  if (!body) return false;
  if (vehicle_ && chassis_ == body) return true;
  drop_vehicle();
  world_ = rb->world();
  chassis_ = body;
  // The car applies gravity itself, in the same place as the suspension's
  // push, so that a car standing on its wheels reads no velocity.
  rb->use_gravity = false;
  owns_gravity_ = true;
  raycaster_ = std::make_unique<WheelRaycaster>(*world_, object());
  btRaycastVehicle::btVehicleTuning tuning;
  tuning.m_suspensionStiffness = suspension_stiffness;
  tuning.m_suspensionCompression = suspension_compression;
  tuning.m_suspensionDamping = suspension_damping;
  tuning.m_maxSuspensionTravelCm = suspension_travel * 100.0f;
  tuning.m_frictionSlip = wheel_grip;
  tuning.m_maxSuspensionForce = 100000.0f;
  vehicle_ = std::make_unique<RaycastVehicle>(tuning, body, raycaster_.get(), *this);
  vehicle_->setCoordinateSystem(0, 1, 2);

  // Wheel hard points in the body's frame, whose origin is the centre of mass.
  const WorldPose car = world_pose(object());
  const Quat to_local = glm::inverse(car.rotation);
  wheel_rest_.clear();
  float driven_radius = 0.0f;
  driven_wheels_ = handbrake_wheels_ = 0;
  for (const VehicleWheel& w : wheels) {
    if (w.power) {
      driven_radius += w.radius;
      ++driven_wheels_;
    }
    handbrake_wheels_ += w.handbrake ? 1 : 0;
    Vec3 rest(0.0f);
    if (SceneObject* m = w.model.get()) rest = (to_local * (world_pose(*m).position - car.position)) / car.scale;
    wheel_rest_.push_back(rest);
    const Vec3 hard = car.scale * (rest + Vec3(0.0f, suspension_rest_length, 0.0f) - rb->center_of_mass);
    btWheelInfo& info = vehicle_->addWheel(to_bt(hard), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                           suspension_rest_length, w.radius, tuning, w.steer);
    info.m_rollInfluence = roll_influence;
  }
  driven_radius_ = driven_wheels_ > 0 ? driven_radius / static_cast<float>(driven_wheels_) : kDefaultWheelRadius;
  world_->attach_action(*vehicle_, *rb, [this] {
    // The body is going: the vehicle goes with it (rebuilt when it is back).
    vehicle_.reset();
    raycaster_.reset();
    chassis_ = nullptr;
  });
  return true;
}

void VehicleController::drop_vehicle() {
  // Detached before it is deleted, since the world would otherwise keep a pointer to a dead
  // action. The vehicle also goes before the raycaster it points to. Repeated calls are harmless
  // because each step checks or resets its own state.
  if (vehicle_ && world_) world_->detach_action(*vehicle_);
  if (owns_gravity_) {
    if (RigidBody* rb = rigid_body()) rb->use_gravity = true;
    owns_gravity_ = false;
  }
  vehicle_.reset();
  raycaster_.reset();
  chassis_ = nullptr;
  world_ = nullptr;
}

// --- Per frame -----------------------------------------------------------

void VehicleController::on_frame() {
  // Runs first so that the sounds and the launch control of this frame work with the new pedals.
  input_step();
  update_audio();
  check_reset();
  repair_damage();
  update_effects();
  update_indicators();
  before_launch_step();
  update_launch();
  after_launch_step();
  trace_step();
}

void VehicleController::input_step() {
  if (record_mode == RecordMode::play || externally_controlled) return;
  // A car without control is held by its handbrake. The value is exactly 1, as anything above
  // would mean a hard stop on every wheel.
  if (!can_control) {
    throttle_input = 0.0f;
    brake_input = 0.0f;
    steer_input = 0.0f;
    handbrake_input = 1.0f;
    boost_input = 0.0f;
    return;
  }
  const VehicleInputs& in = read_inputs();
  take_pedals(in);
  take_other_inputs(in);
  // Must follow take_pedals, because it judges and may swap the two pedal fields just written.
  auto_reverse_step(engine().time().dt);
}

const VehicleInputs& VehicleController::read_inputs() { return input_reader_.read(*this); }

void VehicleController::take_pedals(const VehicleInputs& in) {
  const float t = clamp01(in.throttle);
  const float b = clamp01(in.brake);
  // From here on throttle_input means drive in the current direction. With direction -1, in.brake
  // 0.8 and in.throttle 0 give throttle_input 0.8 and brake_input 0.
  if (gear_mode == GearMode::automatic) {
    // Backwards the pedals swap: the gas pedal drives, the brake pedal brakes.
    throttle_input = (changing_gear || cut_gas) ? 0.0f : (direction == 1 ? t : b);
    brake_input = cut_gas ? 0.0f : (direction == 1 ? b : t);
  } else {
    throttle_input = (changing_gear || cut_gas) ? 0.0f : t;
    brake_input = b;
  }
}

void VehicleController::take_other_inputs(const VehicleInputs& in) {
  steer_input = VehicleSettings::steer_response(in.steer, VehicleSettings::of(engine()).steering_sensitivity);
  boost_input = clamp01(in.boost);
  handbrake_input = std::max(0.0f, in.handbrake);
  clutch_input = clamp01(in.clutch);
  if (in.gear != last_gear_request_) {
    if (in.gear > 0) shift_up();
    else if (in.gear < 0) shift_down();
    last_gear_request_ = in.gear;
  }
}

// The package's own direction change in automatic mode: the brake pedal
// pressed at a standstill and held for a moment turns the car the other
// way. A brake held since the car was moving only stops it, so a driver who
// brakes to a stop stays stopped.
void VehicleController::auto_reverse_step(float dt) {
  if (!auto_reverse || gear_mode != GearMode::automatic) {
    reverse_timer_ = 0.0f;
    return;
  }
  const bool standing = speed_kmh() < 1.0f;
  const bool pressed = brake_input >= 0.1f && throttle_input <= 0.05f;
  // Remembers that this press began or continued while moving; only letting go clears it. Braking
  // from 50 km/h to a stop therefore never starts the timer, while releasing and pressing again
  // does.
  if (!pressed) stopping_brake_ = false;
  else if (!standing) stopping_brake_ = true;
  if (!standing || !pressed || stopping_brake_) {
    reverse_timer_ = 0.0f;
    return;
  }
  reverse_timer_ += dt;
  if (reverse_timer_ < kReverseSwitchSeconds) return;
  reverse_timer_ = 0.0f;
  direction = direction == 1 ? -1 : 1;
  // The pedals were mapped for the old direction. Swapping turns brake 1 and throttle 0 into
  // throttle 1 and brake 0 for this frame; from the next one take_pedals maps them itself.
  std::swap(throttle_input, brake_input);
}

void VehicleController::update_indicators() {
  if (indicator == IndicatorState::off) {
    indicator_timer_ = 0.0f;
    indicator_lit_ = false;
    return;
  }
  indicator_timer_ += engine().time().dt;
  // The light starts dark and flips every half second, so it first shows after 0.5 s and a full
  // blink takes one second.
  if (indicator_timer_ >= 0.5f) {
    indicator_timer_ = 0.0f;
    indicator_lit_ = !indicator_lit_;
  }
}

void VehicleController::check_reset() {
  if (!auto_reset) return;
  // An up.y below 0.3 means a tilt of more than about 72 degrees. One frame of faster movement or
  // less tilt starts the wait again.
  const bool upset = transform().up().y < 0.3f && speed_kmh() < 3.0f;
  upset_timer_ = upset ? upset_timer_ + engine().time().dt : 0.0f;
  if (upset_timer_ < 3.0f) return;
  // Three seconds on its roof or side: put it back on its wheels where it lies.
  upset_timer_ = 0.0f;
  Vec3 forward = transform().forward();
  forward.y = 0.0f;
  // Only the heading survives the reset: a nose towards +x gives 90 degrees, towards +z gives 0. A
  // car standing on its nose has no heading and gets 0.
  const float yaw = glm::length(forward) > 1e-3f ? glm::degrees(std::atan2(forward.x, forward.z)) : 0.0f;
  if (RigidBody* rb = rigid_body())
    rb->move_to(transform().position() + Vec3(0.0f, 0.6f, 0.0f), quat_from_euler_degrees({0.0f, yaw, 0.0f}), true);
}

void VehicleController::update_effects() { update_wheel_models(); }

void VehicleController::update_launch() {
  const float dt = engine().time().dt;
  bool spinning = false;
  if (vehicle_)
    for (int i = 0; i < vehicle_->getNumWheels() && i < static_cast<int>(wheels.size()); ++i) {
      const btWheelInfo& info = vehicle_->getWheelInfo(i);
      // Bullet's skid value is 1 for full grip and falls as the tyre slides, so below 0.9 a driven
      // wheel is slipping.
      spinning |= wheels[static_cast<std::size_t>(i)].power && info.m_raycastInfo.m_isInContact && info.m_skidInfo < 0.9f;
    }
  // launch_factor scales the drive force. It drops by 4 per second to 0.4 during wheelspin and
  // recovers by 2 per second, so a full cut takes 0.15 s and a full recovery 0.3 s.
  if (spinning && speed_kmh() < 30.0f && throttle_input > 0.5f) launch_factor = std::max(0.4f, launch_factor - 4.0f * dt);
  else launch_factor = std::min(1.0f, launch_factor + 2.0f * dt);
}

void VehicleController::update_wheel_models() {
  if (!vehicle_) return;
  const WorldPose car = world_pose(object());
  const int n = std::min(vehicle_->getNumWheels(), static_cast<int>(wheels.size()));
  for (int i = 0; i < n; ++i) {
    SceneObject* m = wheels[static_cast<std::size_t>(i)].model.get();
    if (!m) continue;
    const btWheelInfo& info = vehicle_->getWheelInfo(i);
    // A compressed spring lifts the wheel: rest length 0.3 and present length 0.25 raise the model
    // by 0.05.
    const float drop = suspension_rest_length - static_cast<float>(info.m_raycastInfo.m_suspensionLength);
    const Vec3 local = wheel_rest_[static_cast<std::size_t>(i)] + Vec3(0.0f, drop, 0.0f);
    // The right-hand factor applies first: the wheel rolls about its axle, then steers about the
    // car's up axis. The other order would let the steering axis turn with the roll.
    const Quat turn = glm::angleAxis(static_cast<float>(info.m_steering), Vec3(0, 1, 0)) *
                      glm::angleAxis(static_cast<float>(info.m_rotation), Vec3(1, 0, 0));
    m->transform().set_position(car.point(local));
    m->transform().set_rotation(car.rotation * turn);
  }
}

int VehicleController::trace_gear() const {
  if (neutral_gear || direction == 0) return 0;
  // current_gear counts from 0, so first gear is traced as 1, reverse as -1 and neutral as 0.
  return direction < 0 ? -1 : current_gear + 1;
}

void VehicleController::trace_step() {
  if (!Trace::is_open() || !is_player()) return;
  const double t = engine().time().scene_time;
  const double second = std::floor(t);
  if (second <= last_trace_second_) return;
  last_trace_second_ = second;
  const Vec3 p = transform().position();
  // Rounded in double, so the line shows 0.08 and not 0.0799999982; + 0.0 drops a -0.
  auto round_to = [](float v, double per_unit) { return std::round(static_cast<double>(v) * per_unit) / per_unit + 0.0; };
  Trace::emit("car", {{"pos", {round_to(p.x, 100), round_to(p.y, 100), round_to(p.z, 100)}},
                      {"kmh", round_to(speed_kmh(), 10)},
                      {"gear", trace_gear()},
                      {"throttle", round_to(throttle_input, 100)},
                      {"steer", round_to(steer_input, 100)}});
}

// --- Per physics step -----------------------------------------------------

void VehicleController::on_physics_step() { physics_step(); }

float VehicleController::drive_force() const {
  if (driven_wheels_ == 0) return 0.0f;
  return Drivetrain::drive_force(throttle_input, clutch_input, launch_factor, forward_speed_kmh(), driven_radius_);
}


void VehicleController::physics_step() {
  if (!build_vehicle()) return;
  const float dt = Time::fixed_dt;
  recorder_.step();
  update_engine_start(dt);
  const float kmh = forward_speed_kmh();
  update_gearbox(dt, kmh, driven_radius_);
  update_engine_rpm(dt, throttle_input, kmh, driven_radius_);

  // Steering turns towards the input at a limited rate, within the lock the
  // speed allows (full lock at parking speeds).
  const float limit = steer_limit();
  const float target = std::clamp(steer_input, -1.0f, 1.0f) * limit;
  const float rate = steer_speed * max_steer_angle * dt;
  steer_angle_ += std::clamp(target - steer_angle_, -rate, rate);
  steer_angle_ = std::clamp(steer_angle_, -limit, limit);

  const int n = vehicle_->getNumWheels();
  const float force = drive_force();
  const float h = dt / static_cast<float>(PhysicsWorld::substeps);
  for (int i = 0; i < n; ++i) {
    const VehicleWheel& w = wheels[static_cast<std::size_t>(i)];
    if (w.steer) vehicle_->setSteeringValue(glm::radians(steer_angle_), i);
    const float brake = brakes_.wheel_force(w, n, handbrake_wheels_);
    // Bullet ignores a wheel's brake while it has engine force, so braking wins.
    const float engine = (w.power && brake <= 0.0f) ? force / static_cast<float>(std::max(driven_wheels_, 1)) : 0.0f;
    vehicle_->applyEngineForce(engine, i);
    vehicle_->setBrake(brake * h, i);
  }
  brakes_.update(force, tyres_sliding(0.95f), wheels_on_ground());

  if (boosting()) {
    boost_left = std::max(0.0f, boost_left - dt * boost_input);
  } else if (boost_input <= 0.0f) {
    boost_left = std::min(boost_capacity, boost_left + dt * 0.1f);
  }

  // Readouts that follow the engine.
  fuel = std::max(0.0f, fuel - fuel_per_second_at_full_throttle * (0.1f + throttle_input) * dt);
  const float hot = 60.0f + 45.0f * (engine_rpm / std::max(max_engine_rpm, 1.0f)) * (engine_rpm / std::max(max_engine_rpm, 1.0f));
  engine_heat += (hot - engine_heat) * std::min(1.0f, dt * 0.05f);
}

void VehicleController::physics_substep(float h) {
  if (!chassis_ || !vehicle_) return;
  const int grounded = wheels_on_ground();
  std::optional<Vec3> gravity;
  if (owns_gravity_ && world_) gravity = world_->gravity();
  substep_forces_.apply(*chassis_, h, grounded, gravity);
  brakes_.hold(*chassis_, chassis_->getWorldTransform().getBasis().getColumn(1), h, grounded);
}

void VehicleController::on_contact_begin(const Contact& contact) {
  last_crash_speed = contact.relative_speed;
  sounds_.crash(contact.relative_speed);
}

void VehicleController::update_audio() { sounds_.update(); }

}  // namespace platform
