/*
 * Drives a car as a Bullet raycast vehicle on the object's rigid body. on_frame turns the driver's
 * inputs into the input fields and updates wheel models, sounds and indicators. physics_step turns
 * those fields into gear, engine rpm, steering, and engine force and brake per wheel. Bullet's
 * vehicle update then calls physics_substep for drag, gravity, boost and the standstill hold.
 * Replay and external control use the same input fields, so input_step leaves them alone then. The
 * Bullet vehicle needs a live body: build_vehicle is tried at every physics step and drop_vehicle
 * undoes it.
 */
#include "platform/vehicle/VehicleController.h"

#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/core/Trace.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WorldPose.h"
#include "platform/vehicle/SceneVehicles.h"
#include "platform/vehicle/VehicleInputReader.h"

namespace platform {

CURBSIDE_COMPONENT_AS(platform::VehicleController, "VehicleController");

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kGravity = 9.81f;
// Friction the standstill hold may use, as a part of gravity: enough to keep
// a car on any slope a road has, as a parked car's brakes do.
constexpr float kHoldGrip = 1.0f;
constexpr float kReverseSwitchSeconds = 0.25f;
constexpr std::size_t kMaxRecordedSteps = 10 * 60 * 60;  // ten minutes of physics steps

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

// Only begins a 0.8 second countdown; physics_step runs it down, then sets engine_running and
// releases cut_gas. A further call during the countdown does nothing.
void VehicleController::start_engine() {
  if (engine_running || engine_start_timer_ > 0.0f) return;
  engine_start_timer_ = 0.8f;
  cut_gas = true;
  if (SoundSource* s = engine_start_sound.get()) s->play();
}

void VehicleController::stop_engine() {
  engine_running = false;
  // Clearing the timer also cancels a start that is still counting down.
  engine_start_timer_ = 0.0f;
}

// Climbs one step along reverse, neutral, first, second and so on. Steps through neutral act at
// once; a change between forward gears only starts the timer, and update_gearbox puts the new gear
// in when it runs out.
void VehicleController::shift_up() {
  if (gear_mode == GearMode::automatic || changing_gear) return;
  // Manual mode needs the clutch at least half pressed, otherwise the request is dropped.
  if (gear_mode == GearMode::manual && clutch_input < 0.5f) return;
  if (direction < 0) {
    direction = 0;
    neutral_gear = true;
  } else if (neutral_gear || direction == 0) {
    neutral_gear = false;
    direction = 1;
    current_gear = 0;
  } else if (current_gear + 1 < static_cast<int>(gear_ratios.size())) {
    changing_gear = true;
    shift_timer_ = shift_time;
    shift_target_ = current_gear + 1;
  }
}

void VehicleController::shift_down() {
  if (gear_mode == GearMode::automatic || changing_gear) return;
  if (gear_mode == GearMode::manual && clutch_input < 0.5f) return;
  // The same ladder downwards: second to first takes the timed change, then first to neutral and
  // neutral to reverse act at once.
  if (direction > 0 && !neutral_gear && current_gear > 0) {
    changing_gear = true;
    shift_timer_ = shift_time;
    shift_target_ = current_gear - 1;
  } else if (direction > 0 && !neutral_gear) {
    direction = 0;
    neutral_gear = true;
  } else if (neutral_gear || direction == 0) {
    neutral_gear = false;
    direction = -1;
    current_gear = 0;
  }
}

void VehicleController::start_recording() {
  recording_.clear();
  // A recording holds inputs only, so the starting place is kept for start_replay to return to.
  recording_start_pos_ = transform().position();
  recording_start_rot_ = transform().rotation();
  // stop_replay must run before the mode changes: it acts only in play mode, and it gives
  // externally_controlled back its earlier value.
  if (record_mode == RecordMode::play) stop_replay();
  record_mode = RecordMode::record;
}

void VehicleController::stop_recording() {
  if (record_mode == RecordMode::record) record_mode = RecordMode::neutral;
}

void VehicleController::start_replay() {
  if (recording_.empty()) return;
  if (record_mode == RecordMode::record) stop_recording();
  if (RigidBody* rb = rigid_body()) rb->move_to(recording_start_pos_, recording_start_rot_, true);
  replay_index_ = 0;
  // Restarting during a replay must not save the flag again: it is true because of the replay
  // itself, and stop_replay would then leave the car externally controlled.
  if (record_mode != RecordMode::play) was_externally_controlled_ = externally_controlled;
  externally_controlled = true;
  record_mode = RecordMode::play;
}

void VehicleController::stop_replay() {
  // Without this check a stray call would overwrite externally_controlled with an old saved value.
  if (record_mode != RecordMode::play) return;
  record_mode = RecordMode::neutral;
  externally_controlled = was_externally_controlled_;
}

void VehicleController::on_create() { scene().system<SceneVehicles>().vehicle_created(*this); }

void VehicleController::on_enable() { build_vehicle(); }

void VehicleController::on_disable() { drop_vehicle(); }

void VehicleController::on_destroy() {
  drop_vehicle();
  if (Scene* s = object().scene()) s->system<SceneVehicles>().vehicle_gone(*this);
}

// Returns true when a vehicle stands on the current Bullet body. It returns early if nothing
// changed, so physics_step can call it every step, which also rebuilds the vehicle after the body
// was replaced.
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
  // Tells physics_substep to apply gravity and drop_vehicle to hand it back to the body.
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
  // Right, up and forward are axes 0, 1 and 2, the same basis columns that physics_substep reads.
  vehicle_->setCoordinateSystem(0, 1, 2);

  // Wheel hard points in the body's frame, whose origin is the centre of mass.
  const WorldPose car = world_pose(object());
  const Quat to_local = glm::inverse(car.rotation);
  wheel_rest_.clear();
  // Wheels are added in list order, so index i means the same wheel in wheels, wheel_rest_ and
  // Bullet. Later loops rely on this.
  for (const VehicleWheel& w : wheels) {
    Vec3 rest(0.0f);
    if (SceneObject* m = w.model.get()) rest = (to_local * (world_pose(*m).position - car.position)) / car.scale;
    wheel_rest_.push_back(rest);
    // The hard point lies one rest length above the modelled wheel centre. With a centre at height
    // 0.35 and a rest length of 0.3 it is at 0.65, so a spring at rest length puts the wheel back
    // at 0.35. Subtracting the centre of mass moves it into the body's frame.
    const Vec3 hard = car.scale * (rest + Vec3(0.0f, suspension_rest_length, 0.0f) - rb->center_of_mass);
    btWheelInfo& info = vehicle_->addWheel(to_bt(hard), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                           suspension_rest_length, w.radius, tuning, w.steer);
    info.m_rollInfluence = roll_influence;
  }
  world_->attach_action(*vehicle_, *rb, [this] {
    // The body is going: the vehicle goes with it (rebuilt when it is back).
    vehicle_.reset();
    // owns_gravity_ stays set, so the drop_vehicle of the next build or disable still switches the
    // body's own gravity back on.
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

const VehicleInputs& VehicleController::read_inputs() {
  VehicleInputReader reader;
  return reader.read(*this);
}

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
  steer_input = std::clamp(in.steer, -1.0f, 1.0f);
  boost_input = clamp01(in.boost);
  // Left open at the top on purpose for physics_step, which reads a value above 1 as a hard stop.
  handbrake_input = std::max(0.0f, in.handbrake);
  clutch_input = clamp01(in.clutch);
  // Acts on a change of the request, so a lever held at 1 shifts once and must leave that value
  // before it shifts up again. A request refused during a gear change is used up too.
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
  // Emits at most one line per whole second of scene time: after a line at 12.3 nothing follows
  // until 13.
  if (second <= last_trace_second_) return;
  last_trace_second_ = second;
  const Vec3 p = transform().position();
  // Rounded in double, so the line shows 0.08 and not 0.0799999982; + 0.0 drops a -0.
  auto round_to = [](float v, double per_unit) { return std::round(static_cast<double>(v) * per_unit) / per_unit + 0.0; };
  Trace::emit("car", {{"pos", {round_to(p.x, 100), round_to(p.y, 100), round_to(p.z, 100)}},
                      {"kmh", round_to(speed_kmh(), 10)},
                      {"gear", trace_gear()}});
}

// --- Per physics step -----------------------------------------------------

void VehicleController::on_physics_step() { physics_step(); }

// Two parabolas that meet at the peak: 60% of the torque at 0 rpm, 100% at the peak and 50% at the
// maximum. Halfway up to the peak x is 0.5, which gives 90%.
float VehicleController::engine_torque_at(float rpm) const {
  if (rpm > max_engine_rpm) return 0.0f;  // the limiter cuts in
  const float peak = std::max(peak_torque_rpm, 1.0f);
  if (rpm <= peak) {
    const float x = 1.0f - std::max(rpm, 0.0f) / peak;
    return max_engine_torque * (1.0f - 0.4f * x * x);
  }
  const float x = (rpm - peak) / std::max(max_engine_rpm - peak, 1.0f);
  return max_engine_torque * (1.0f - 0.5f * x * x);
}

// Gives the total force of the driven wheels along the car's nose, negative in reverse;
// physics_step shares it out among them.
float VehicleController::drive_force() const {
  if (!engine_running || cut_gas || changing_gear || neutral_gear || direction == 0) return 0.0f;
  const float throttle = throttle_input;
  if (throttle <= 0.0f) return 0.0f;
  float radius = 0.0f;
  int powered = 0;
  for (const VehicleWheel& w : wheels)
    if (w.power) {
      radius += w.radius;
      ++powered;
    }
  if (powered == 0) return 0.0f;
  radius /= static_cast<float>(powered);
  // physics_step runs update_gearbox first, which keeps current_gear within the list for this
  // index.
  const float ratio = direction > 0 ? gear_ratios.empty() ? 1.0f : gear_ratios[static_cast<std::size_t>(current_gear)]
                                    : reverse_ratio;
  // Torque times gearing divided by the wheel radius is force: 200 Nm at full throttle with ratio
  // 3, final drive 4, efficiency 0.9 and radius 0.3 gives 7200 N.
  float force = engine_torque_at(engine_rpm) * throttle * ratio * final_drive * drivetrain_efficiency / radius;
  if (gear_mode == GearMode::manual) force *= 1.0f - clutch_input;
  force *= launch_factor;
  // Part throttle caps the speed: the drive fades out towards a speed that
  // grows with the pedal, so a light foot creeps and a full one reaches the
  // top speed. That cap is the car's speed limiter too.
  const float cap = (direction > 0 ? top_speed : reverse_top_speed) / 3.6f * std::pow(throttle, 1.5f);
  // The fade's width in m/s. With a top speed of 200 km/h, throttle 0.25 caps at 25 km/h (0.25 to
  // the power 1.5 is 0.125), or 6.94 m/s. The window is then 0.3, so the force fades from 6.64 to
  // 6.94.
  const float window = std::max(0.3f, cap * 0.025f);
  const float along = forward_speed_kmh() / 3.6f * static_cast<float>(direction);
  // Beyond the cap the force is 0 and never turns into braking; resistance has to slow the car.
  force *= clamp01((cap - along) / window);
  return direction > 0 ? force : -force;
}

void VehicleController::update_gearbox(float dt) {
  // A running change blocks other gear decisions until its timer ends, and drive_force gives
  // nothing meanwhile.
  if (changing_gear) {
    shift_timer_ -= dt;
    if (shift_timer_ <= 0.0f) {
      current_gear = shift_target_;
      changing_gear = false;
    }
    return;
  }
  const int gears = static_cast<int>(gear_ratios.size());
  if (gears == 0) return;
  current_gear = std::clamp(current_gear, 0, gears - 1);
  if (gear_mode != GearMode::automatic) return;
  neutral_gear = false;
  // Outside forward drive the gear returns to 0, so the next pull away starts in first.
  if (direction != 1) {
    current_gear = 0;
    return;
  }
  float radius = 0.33f;
  for (const VehicleWheel& w : wheels)
    if (w.power) radius = w.radius;
  // Taken from road speed and not from wheel spin, so wheelspin cannot cause an upshift. 36 km/h
  // is 10 m/s, which at a radius of 0.33 gives about 289 rpm.
  const float wheel_rpm = std::abs(forward_speed_kmh()) / 3.6f / radius * 60.0f / (2.0f * kPi);
  const float rpm = wheel_rpm * gear_ratios[static_cast<std::size_t>(current_gear)] * final_drive;
  if (rpm > shift_up_rpm && current_gear + 1 < gears) {
    changing_gear = true;
    shift_timer_ = shift_time;
    shift_target_ = current_gear + 1;
  } else if (current_gear > 0 && rpm < shift_down_rpm) {
    const float lower = wheel_rpm * gear_ratios[static_cast<std::size_t>(current_gear - 1)] * final_drive;
    // Shifts down only if the lower gear would stay under 90% of the upshift rpm; otherwise the
    // box could shift straight up again and hunt between two gears.
    if (lower < shift_up_rpm * 0.9f) {
      changing_gear = true;
      shift_timer_ = shift_time * 0.5f;
      shift_target_ = current_gear - 1;
    }
  }
}

void VehicleController::update_engine_rpm(float dt) {
  float radius = 0.33f;
  for (const VehicleWheel& w : wheels)
    if (w.power) radius = w.radius;
  const float wheel_rpm = std::abs(forward_speed_kmh()) / 3.6f / radius * 60.0f / (2.0f * kPi);
  const float ratio = direction > 0 && !gear_ratios.empty() ? gear_ratios[static_cast<std::size_t>(current_gear)]
                                                            : reverse_ratio;
  float target = 0.0f;
  if (engine_running) {
    // Without load the engine revs to 80% of its range at full throttle: between 1000 and 6000 rpm
    // that is 5000.
    const float free_rpm = min_engine_rpm + throttle_input * (max_engine_rpm - min_engine_rpm) * 0.8f;
    if (neutral_gear || changing_gear || direction == 0) target = free_rpm;
    // Pulling away the clutch slips: the engine runs above the wheels' rpm.
    else target = std::max(wheel_rpm * ratio * final_drive, min_engine_rpm + throttle_input * 1400.0f);
  }
  // Closes a part of the gap each step instead of jumping, so the rpm glides through gear changes.
  engine_rpm += (target - engine_rpm) * std::min(1.0f, dt * 10.0f);
  // The 300 rpm of headroom let the rpm pass the maximum, where engine_torque_at cuts the torque
  // to 0.
  engine_rpm = std::clamp(engine_rpm, 0.0f, max_engine_rpm + 300.0f);
}

void VehicleController::physics_step() {
  if (!build_vehicle()) return;
  const float dt = Time::fixed_dt;

  // Replay and recording both sit ahead of everything that uses the inputs, so a recorded step is
  // fed back at the same point of a physics step. When the list ends, the replay stops and this
  // step runs on with the last inputs.
  if (record_mode == RecordMode::play) {
    if (replay_index_ >= recording_.size()) {
      stop_replay();
    } else {
      const RecordedStep& s = recording_[replay_index_++];
      throttle_input = s.throttle;
      brake_input = s.brake;
      steer_input = s.steer;
      handbrake_input = s.handbrake;
      boost_input = s.boost;
      clutch_input = s.clutch;
      direction = s.direction;
    }
  } else if (record_mode == RecordMode::record) {
    if (recording_.size() >= kMaxRecordedSteps) stop_recording();
    else recording_.push_back({throttle_input, brake_input, steer_input, handbrake_input, boost_input, clutch_input, direction});
  }

  if (engine_start_timer_ > 0.0f) {
    engine_start_timer_ -= dt;
    if (engine_start_timer_ <= 0.0f) {
      engine_start_timer_ = 0.0f;
      engine_running = true;
      cut_gas = false;
    }
  }

  // The order matters: the rpm depends on the gear just chosen, and drive_force below depends on
  // both.
  update_gearbox(dt);
  update_engine_rpm(dt);

  // Steering turns towards the input at a limited rate, within the lock the
  // speed allows (full lock at parking speeds).
  const float limit = steer_limit();
  const float target = std::clamp(steer_input, -1.0f, 1.0f) * limit;
  // steer_speed counts full locks per second: a value of 2 with a maximum of 35 degrees turns at
  // most 70 degrees per second.
  const float rate = steer_speed * max_steer_angle * dt;
  steer_angle_ += std::clamp(target - steer_angle_, -rate, rate);
  // The limit shrinks as the car speeds up, so the angle is cut to it at once, even past the
  // turning rate.
  steer_angle_ = std::clamp(steer_angle_, -limit, limit);

  const int n = vehicle_->getNumWheels();
  int powered = 0, grounded = 0, held = 0;
  for (int i = 0; i < n; ++i) {
    const VehicleWheel& w = wheels[static_cast<std::size_t>(i)];
    // Counted ahead of the wheel loop below, which divides the engine force and the handbrake
    // force by these totals.
    powered += w.power ? 1 : 0;
    held += w.handbrake ? 1 : 0;
    grounded += vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact ? 1 : 0;
  }

  const float force = drive_force();
  const float h = dt / static_cast<float>(PhysicsWorld::substeps);
  const bool braking = brake_input > 0.01f;
  const float hand = std::min(handbrake_input, 1.0f);
  // A handbrake above 1 (a hard stop asked for by game code) holds every wheel.
  const bool hard_stop = handbrake_input > 1.0f;

  bool skidding = false;
  for (int i = 0; i < n; ++i) {
    const VehicleWheel& w = wheels[static_cast<std::size_t>(i)];
    btWheelInfo& info = vehicle_->getWheelInfo(i);
    if (w.steer) vehicle_->setSteeringValue(glm::radians(steer_angle_), i);
    // The foot brake is shared evenly: a brake_force of 12000 on four wheels gives each 3000 at
    // full pedal.
    float brake = braking ? brake_input * brake_force / static_cast<float>(n) : 0.0f;
    // abs_active comes from the previous step, as this step's skids are known only after the loop.
    if (use_abs && abs_active) brake *= 0.85f;
    if (w.handbrake && hand > 0.0f) brake += hand * handbrake_force / static_cast<float>(std::max(held, 1));
    if (hard_stop) brake = std::max(brake, brake_force / static_cast<float>(n));
    // Bullet ignores a wheel's brake while it has engine force, so braking wins.
    const float engine = (w.power && brake <= 0.0f) ? force / static_cast<float>(powered) : 0.0f;
    vehicle_->applyEngineForce(engine, i);
    // Bullet takes the brake as the largest impulse per substep but the engine as a force, so only
    // the brake is multiplied by the substep time.
    vehicle_->setBrake(brake * h, i);
    if (info.m_raycastInfo.m_isInContact && info.m_skidInfo < 0.95f) skidding = true;
  }
  abs_active = use_abs && braking && brake_input > 0.3f && skidding && speed_kmh() > 5.0f;

  // Held at a standstill: nothing drives the car and it has (nearly) stopped.
  const bool drives = std::abs(force) > 1.0f && !braking && hand < 0.1f;
  // Decided once per step and read by physics_substep in the substeps. Three wheels on the ground
  // are enough, and any boost input releases the hold.
  holding = grounded >= 3 && !drives && speed_kmh() < hold_speed && boost_input <= 0.0f;

  // A full boost drains one second of supply per second and refills at a tenth of that. Pressing
  // it while it cannot work, such as in reverse, neither drains nor refills.
  if (boost_input > 0.0f && boost_left > 0.0f && direction == 1 && engine_running) {
    boost_left = std::max(0.0f, boost_left - dt * boost_input);
  } else if (boost_input <= 0.0f) {
    boost_left = std::min(boost_capacity, boost_left + dt * 0.1f);
  }

  // Readouts that follow the engine.
  fuel = std::max(0.0f, fuel - fuel_per_second_at_full_throttle * (0.1f + throttle_input) * dt);
  // The temperature aimed at grows with the square of the rpm: 60 at rest, 71.25 at half and 105
  // at the maximum. engine_heat closes about 5% of the gap per second.
  const float hot = 60.0f + 45.0f * (engine_rpm / std::max(max_engine_rpm, 1.0f)) * (engine_rpm / std::max(max_engine_rpm, 1.0f));
  engine_heat += (hot - engine_heat) * std::min(1.0f, dt * 0.05f);
}

void VehicleController::physics_substep(float h) {
  if (!chassis_ || !vehicle_) return;
  btRigidBody& body = *chassis_;
  const btMatrix3x3& basis = body.getWorldTransform().getBasis();
  const btVector3 forward = basis.getColumn(2);
  const btVector3 up = basis.getColumn(1);
  btVector3 v = body.getLinearVelocity();
  const float vf = static_cast<float>(v.dot(forward));
  const float speed = static_cast<float>(v.length());
  int grounded = 0;
  for (int i = 0; i < vehicle_->getNumWheels(); ++i) grounded += vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact;

  btVector3 impulse(0, 0, 0);
  if (grounded > 0) {
    // Tyres rolling and, with the throttle closed in gear, the engine braking.
    float coast = rolling_resistance;
    if (throttle_input < 0.01f && engine_running && !neutral_gear && direction != 0 && !changing_gear)
      coast += engine_braking * clamp01(engine_rpm / std::max(max_engine_rpm, 1.0f));
    // Below 0.5 m/s the resistance fades in proportion and it changes sign with the motion, so it
    // brings the car to rest without pushing it the other way. At 0.25 m/s half of it acts.
    impulse -= forward * (coast * std::clamp(vf / 0.5f, -1.0f, 1.0f) * h);
    // Presses along the car's own down axis and grows with the square of the speed: twice the
    // speed gives four times the force.
    impulse -= up * (downforce * vf * vf * h);
  }
  impulse -= v * (drag * speed * h);
  // Dividing by the inverse mass gives mass times gravity times h, the impulse Bullet would have
  // applied had build_vehicle not switched the body's gravity off.
  if (owns_gravity_ && world_) impulse += to_bt(world_->gravity()) * (h / body.getInvMass());
  if (boost_input > 0.0f && boost_left > 0.0f && direction == 1 && engine_running && grounded > 0)
    impulse += forward * (boost_force * boost_input * h);
  // Applied at the centre of mass, so these forces shift the car without turning it.
  body.applyCentralImpulse(impulse);

  // Stability: damp a slide that the driver did not ask for.
  esp_active = false;
  if (use_esp && grounded >= 3 && speed > 8.0f) {
    const float lateral = static_cast<float>(body.getLinearVelocity().dot(basis.getColumn(0)));
    // Sideways speed above a quarter of the total means the car slides more than about 14 degrees
    // off its nose.
    if (std::abs(lateral) > 0.25f * speed) {
      esp_active = true;
      btVector3 w = body.getAngularVelocity();
      const float yaw = static_cast<float>(w.dot(up));
      // Only the turn about the car's up axis is damped, by 4 per second; roll and pitch keep
      // their rates.
      body.setAngularVelocity(w - up * (yaw * std::min(1.0f, 4.0f * h)));
    }
  }

  // The standstill hold works like static friction: it cancels sliding and
  // turning in the ground plane with no more force than grip allows. This
  // keeps a stopped raycast car from creeping sideways.
  if (holding && grounded >= 3) {
    // Read again, because the impulse above has changed the velocity since v was taken.
    v = body.getLinearVelocity();
    const btVector3 normal = v.dot(up) * up;
    const btVector3 plane = v - normal;
    const float slide = static_cast<float>(plane.length());
    const float max_dv = kHoldGrip * kGravity * h;
    // A slide smaller than one substep of grip stops completely; a larger one loses just that
    // much. With h at 0.005 s the grip is worth about 0.049 m/s. The part along the up axis is
    // kept, so the suspension still moves.
    body.setLinearVelocity(slide <= max_dv ? normal : normal + plane * (1.0f - max_dv / slide));
    btVector3 w = body.getAngularVelocity();
    body.setAngularVelocity(w - up * w.dot(up));
  }
}

void VehicleController::on_contact_begin(const Contact& contact) {
  // Stored before the threshold test, so light touches update it too.
  last_crash_speed = contact.relative_speed;
  if (contact.relative_speed < 1.5f) return;  // a touch, not a crash
  if (SoundSource* s = crash_sound.get()) {
    // Impact speed sets the loudness: 6 gives 0.5, 12 or more gives 1, and the softest crash is
    // still heard at 0.2.
    s->volume = std::clamp(contact.relative_speed / 12.0f, 0.2f, 1.0f);
    s->play();
  }
}

namespace {
// Keeps a looping source playing at a volume while `on`, stopped otherwise.
void loop_sound(SoundSource* s, bool on, float volume, float pitch = 1.0f) {
  if (!s) return;
  if (!on) {
    if (s->is_playing()) s->stop();
    return;
  }
  s->loop = true;
  s->volume = volume;
  s->pitch = pitch;
  // Started only when silent, so calling this every frame does not restart the loop.
  if (!s->is_playing()) s->play();
}
}  // namespace

void VehicleController::update_audio() {
  const float rpm = clamp01(engine_rpm / std::max(max_engine_rpm, 1.0f));
  const float kmh = speed_kmh();
  // The blend is 0.15 with the rpm at 0 and would reach 1.15 at full rpm and throttle, so it is
  // clamped to keep within the two volumes.
  const float engine_volume = min_engine_volume + (max_engine_volume - min_engine_volume) * clamp01(0.35f * rpm + 0.65f * throttle_input * rpm + 0.15f);
  loop_sound(engine_sound.get(), engine_running, engine_volume, 0.55f + 1.45f * rpm);
  const float wind = clamp01(kmh / std::max(top_speed, 1.0f));
  loop_sound(wind_sound.get(), kmh > 20.0f, wind * wind);
  loop_sound(reversing_sound.get(), direction < 0 && engine_running, 0.6f);
  bool skidding = false;
  if (vehicle_)
    for (int i = 0; i < vehicle_->getNumWheels(); ++i)
      skidding |= vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact && vehicle_->getWheelInfo(i).m_skidInfo < 0.8f;
  loop_sound(brake_sound.get(), skidding && kmh > 10.0f && (brake_input > 0.3f || handbrake_on()), 0.7f);
  const bool boosting = boost_input > 0.0f && boost_left > 0.0f && direction == 1 && engine_running;
  loop_sound(nitrous_sound.get(), boosting, 0.8f);
  loop_sound(turbo_sound.get(), engine_running && rpm > 0.3f, 0.5f * throttle_input * rpm, 0.8f + rpm);
  // Needs the throttle to fall from above 0.7 to below 0.1 between two frames at high rpm; a slow
  // lift stays silent. last_throttle_ must therefore be updated after this test.
  if (last_throttle_ > 0.7f && throttle_input < 0.1f && rpm > 0.55f && engine_running)
    if (SoundSource* s = blowoff_sound.get()) s->play();
  last_throttle_ = throttle_input;
}

}  // namespace platform
