#pragma once
// A car on Bullet's raycast vehicle: engine, gearbox, brakes, steering,
// boost and the hold that keeps a stopped car where it stands. It sits on
// the car template's root, next to the RigidBody (mass, centre of mass) and
// the body's Collider; the wheels are described by `wheels`.
//
// Every frame (on_frame) it runs, in this order, steps that a game's own
// car class may override or add to:
//   1. input_step()          the frame's inputs: read_inputs(), then
//                            take_pedals() and take_other_inputs() (the
//                            steering through the settings' sensitivity)
//   2. update_audio()
//   3. check_reset()         a car left on its roof is set back on its wheels
//      repair_damage()       (no damage model: nothing to repair)
//      update_effects()      the wheel models follow the wheels
//      update_indicators()   the indicator lamps blink
//   4. before_launch_step()  empty: the game's steps after the effects
//   5. update_launch()       the launch factor: less drive while the tyres spin
//   6. after_launch_step()   empty: the game's last steps
//   7. trace_step()          the player car's "car" line, once a game second
// Every physics step (on_physics_step) physics_step() turns the inputs into
// wheel forces; Bullet's substeps add drag and the standstill hold.
//
// Its parts, each in a file of its own: the engine and gearbox (Drivetrain,
// which this class is), the brakes and standstill hold (VehicleBrakes), the
// forces of each substep (SubstepForces), recording and replay
// (VehicleRecorder) and the sounds (VehicleSounds).
//
// Axes: +z forward, +x right, +y up; steering +1 turns right.
#include <memory>
#include <vector>

#include "platform/audio/SoundSource.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/physics/ContactListener.h"
#include "platform/vehicle/Drivetrain.h"
#include "platform/vehicle/SubstepForces.h"
#include "platform/vehicle/VehicleBrakes.h"
#include "platform/vehicle/VehicleInputReader.h"
#include "platform/vehicle/VehicleInputs.h"
#include "platform/vehicle/VehicleRecorder.h"
#include "platform/vehicle/VehicleSounds.h"
#include "platform/vehicle/VehicleWheel.h"

class btRaycastVehicle;
class btRigidBody;
struct btVehicleRaycaster;

namespace platform {

class RigidBody;
class PhysicsWorld;

enum class IndicatorState { off = 0, left = 1, right = 2, all = 3 };

class VehicleController : public Component, public ContactListener, public Drivetrain {
 public:
  // --- Tuning (authored; the engine's and gearbox's are the Drivetrain's) -----
  std::vector<VehicleWheel> wheels;
  float suspension_rest_length = 0.3f;  // metres
  float suspension_travel = 0.25f;      // metres, either way
  float suspension_stiffness = 30.0f;   // per unit of mass (Bullet's measure)
  float suspension_compression = 3.0f;  // damping while compressing
  float suspension_damping = 4.0f;      // damping while extending
  float wheel_grip = 1.6f;              // tyre friction coefficient
  float roll_influence = 0.08f;         // 0: no body roll from cornering forces

  // In automatic mode, the brake pressed alone at a standstill and held for a
  // moment switches between forward and reverse (a brake held through the
  // stop only stops). A game that sets `direction` itself (a P/R/D lever)
  // turns this off.
  bool auto_reverse = true;

  float brake_force = 14000.0f;     // newtons, all wheels together
  float handbrake_force = 9000.0f;  // newtons, over the handbrake wheels
  float rolling_resistance = 180.0f;  // newtons
  float engine_braking = 900.0f;      // newtons at max rpm with the throttle closed
  float drag = 0.42f;                 // newtons per (m/s)^2
  float downforce = 0.8f;             // newtons per (m/s)^2
  float hold_speed = 1.0f;            // km/h: below this a car without throttle is held

  float max_steer_angle = 38.0f;         // degrees, kept up to full_steer_speed
  float high_speed_steer_angle = 10.0f;  // degrees at high_steer_speed and above
  float full_steer_speed = 20.0f;        // km/h
  float high_steer_speed = 120.0f;       // km/h
  float steer_speed = 3.0f;              // full locks per second the wheels turn

  float boost_force = 3500.0f;  // newtons while boosting
  float boost_capacity = 4.0f;  // seconds of boost when full
  bool use_abs = true;
  bool use_esp = true;
  bool auto_reset = true;           // set back on its wheels after resting on its roof or side
  bool register_as_player = false;  // becomes the scene's player car when created
  float fuel_per_second_at_full_throttle = 0.004f;

  // Sounds: sources on the car's objects (any may be missing).
  Ref<SoundSource> engine_sound;        // loops; pitch and volume follow the engine
  Ref<SoundSource> wind_sound;          // loops; louder with speed
  Ref<SoundSource> engine_start_sound;  // once, when the engine starts
  Ref<SoundSource> reversing_sound;     // loops while backing up
  Ref<SoundSource> crash_sound;         // once per hit, louder with the hit
  Ref<SoundSource> brake_sound;         // loops while the tyres skid under the brake
  Ref<SoundSource> nitrous_sound;       // loops while boosting
  Ref<SoundSource> turbo_sound;         // loops; follows throttle and engine speed
  Ref<SoundSource> blowoff_sound;       // once, when the throttle closes at high engine speed
  float min_engine_volume = 0.2f;
  float max_engine_volume = 1.0f;

  // --- Inputs (per frame; clamped by the input step, used by the physics) -----
  float throttle_input = 0.0f;   // 0..1
  float brake_input = 0.0f;      // 0..1
  float steer_input = 0.0f;      // -1..1
  float handbrake_input = 0.0f;  // 0 and up; above 1 also brakes every wheel hard
  float boost_input = 0.0f;      // 0..1
  float clutch_input = 0.0f;     // 0..1 (manual mode)

  // --- State (run time; a template may set the first six) --------------------
  bool can_control = true;
  bool externally_controlled = false;  // an outside driver sets the inputs (replay, autopilot)
  bool headlights_on = false;
  IndicatorState indicator = IndicatorState::off;
  float engine_heat = 60.0f;  // degrees; 100 and above is hot
  float fuel = 50.0f;         // litres
  float boost_left = 4.0f;    // seconds
  bool abs_active = false;
  bool esp_active = false;
  bool holding = false;  // the standstill hold has the car
  float launch_factor = 1.0f;  // 0.4..1: drive kept while the driven tyres spin at low speed
  float last_crash_speed = 0.0f;  // approach speed of the last hit, m/s
  RecordMode record_mode = RecordMode::neutral;

  template <class T>
  static void fields(FieldList<T>& f);

  VehicleController();
  ~VehicleController() override;

  // Speed along the car's forward axis in km/h, and its magnitude.
  float forward_speed_kmh() const;
  float speed_kmh() const;
  // Velocity of the rigid body in metres per second.
  Vec3 velocity() const;
  RigidBody* rigid_body() const;
  // Current steering angle of the steered wheels, degrees (+ right).
  float steer_angle() const { return steer_angle_; }
  // The steering lock allowed at the current speed, degrees.
  float steer_limit() const;
  bool handbrake_on() const { return handbrake_input > 0.1f; }
  // The boost pushes: asked for, left in the tank, forward, engine running.
  bool boosting() const { return boost_input > 0.0f && boost_left > 0.0f && direction == 1 && engine_running; }
  bool is_player() const;
  int wheel_count() const { return static_cast<int>(wheels.size()); }
  bool wheel_on_ground(int index) const;
  // Whether a wheel on the ground keeps less than `grip` (0..1) of its grip.
  bool tyres_sliding(float grip) const;

  void start_engine();
  void stop_engine() { Drivetrain::stop_engine(); }
  void shift_up() { Drivetrain::shift_up(clutch_input); }
  void shift_down() { Drivetrain::shift_down(clutch_input); }
  void toggle_headlights() { headlights_on = !headlights_on; }
  void set_indicator(IndicatorState s) { indicator = s; }
  // Whether the blinking indicator lamps are lit this moment.
  bool indicator_lit() const { return indicator_lit_; }

  // Recording of the inputs this car drives with, and playing them back.
  void start_recording() { recorder_.start_recording(); }
  void stop_recording() { recorder_.stop_recording(); }
  void start_replay() { recorder_.start_replay(); }  // from where the recording began
  void stop_replay() { recorder_.stop_replay(); }
  bool has_recording() const { return recorder_.has_recording(); }

  void on_create() override;
  void on_enable() override;
  void on_disable() override;
  void on_destroy() override;
  void on_frame() override;
  void on_physics_step() override;
  void on_contact_begin(const Contact& contact) override;

  // --- Per-frame steps -------------------------------------------------------
  virtual void input_step();
  // The frame's inputs; the package reads them by the settings' controller type.
  virtual const VehicleInputs& read_inputs();
  virtual void take_pedals(const VehicleInputs& in);
  virtual void take_other_inputs(const VehicleInputs& in);
  virtual void update_audio();
  virtual void check_reset();
  virtual void repair_damage() {}
  virtual void update_effects();
  virtual void update_indicators();
  virtual void before_launch_step() {}
  virtual void update_launch();
  virtual void after_launch_step() {}
  virtual void trace_step();
  // The gear the trace line shows: 0 neutral, -1 reverse, else gear index + 1.
  virtual int trace_gear() const;

  // --- Per physics step ------------------------------------------------------
  virtual void physics_step();

  // Called by the raycast vehicle in every Bullet substep.
  void physics_substep(float h);

 protected:
  // Drive force over all powered wheels, newtons (negative drives backward).
  float drive_force() const;

 private:
  bool build_vehicle();
  void drop_vehicle();
  void update_wheel_models();
  void auto_reverse_step(float dt);
  int wheels_on_ground() const;

  VehicleInputReader input_reader_;
  VehicleBrakes brakes_{*this};
  SubstepForces substep_forces_{*this};
  VehicleRecorder recorder_{*this};
  VehicleSounds sounds_{*this};

  std::unique_ptr<btVehicleRaycaster> raycaster_;
  std::unique_ptr<btRaycastVehicle> vehicle_;
  btRigidBody* chassis_ = nullptr;
  PhysicsWorld* world_ = nullptr;
  std::vector<Vec3> wheel_rest_;  // wheel centres at rest, in the car's local space
  // The wheels as the vehicle was built from them.
  float driven_radius_ = 0.33f;  // the driven wheels' mean radius, metres
  int driven_wheels_ = 0;
  int handbrake_wheels_ = 0;
  float steer_angle_ = 0.0f;
  float reverse_timer_ = 0.0f;
  bool stopping_brake_ = false;  // the brake pedal has been held since the car moved
  float indicator_timer_ = 0.0f;
  bool indicator_lit_ = false;
  float upset_timer_ = 0.0f;
  int last_gear_request_ = 0;
  double last_trace_second_ = -1.0;
  bool owns_gravity_ = false;
};


// Declared once for this class and for a game's car class derived from it.
template <class T>
void VehicleController::fields(FieldList<T>& f) {
  // C is this class or the Drivetrain it is.
  auto add = [&f]<class V, class C>(const char* name, V C::*member) { f.add(name, static_cast<V T::*>(member)); };
  add("wheels", &VehicleController::wheels);
  add("suspension_rest_length", &VehicleController::suspension_rest_length);
  add("suspension_travel", &VehicleController::suspension_travel);
  add("suspension_stiffness", &VehicleController::suspension_stiffness);
  add("suspension_compression", &VehicleController::suspension_compression);
  add("suspension_damping", &VehicleController::suspension_damping);
  add("wheel_grip", &VehicleController::wheel_grip);
  add("roll_influence", &VehicleController::roll_influence);
  add("max_engine_torque", &VehicleController::max_engine_torque);
  add("min_engine_rpm", &VehicleController::min_engine_rpm);
  add("max_engine_rpm", &VehicleController::max_engine_rpm);
  add("peak_torque_rpm", &VehicleController::peak_torque_rpm);
  add("drivetrain_efficiency", &VehicleController::drivetrain_efficiency);
  add("gear_mode", &VehicleController::gear_mode);
  add("gear_ratios", &VehicleController::gear_ratios);
  add("reverse_ratio", &VehicleController::reverse_ratio);
  add("final_drive", &VehicleController::final_drive);
  add("shift_up_rpm", &VehicleController::shift_up_rpm);
  add("shift_down_rpm", &VehicleController::shift_down_rpm);
  add("shift_time", &VehicleController::shift_time);
  add("auto_reverse", &VehicleController::auto_reverse);
  add("top_speed", &VehicleController::top_speed);
  add("reverse_top_speed", &VehicleController::reverse_top_speed);
  add("brake_force", &VehicleController::brake_force);
  add("handbrake_force", &VehicleController::handbrake_force);
  add("rolling_resistance", &VehicleController::rolling_resistance);
  add("engine_braking", &VehicleController::engine_braking);
  add("drag", &VehicleController::drag);
  add("downforce", &VehicleController::downforce);
  add("hold_speed", &VehicleController::hold_speed);
  add("max_steer_angle", &VehicleController::max_steer_angle);
  add("high_speed_steer_angle", &VehicleController::high_speed_steer_angle);
  add("full_steer_speed", &VehicleController::full_steer_speed);
  add("high_steer_speed", &VehicleController::high_steer_speed);
  add("steer_speed", &VehicleController::steer_speed);
  add("boost_force", &VehicleController::boost_force);
  add("boost_capacity", &VehicleController::boost_capacity);
  add("use_abs", &VehicleController::use_abs);
  add("use_esp", &VehicleController::use_esp);
  add("auto_reset", &VehicleController::auto_reset);
  add("can_control", &VehicleController::can_control);
  add("externally_controlled", &VehicleController::externally_controlled);
  add("engine_running", &VehicleController::engine_running);
  add("register_as_player", &VehicleController::register_as_player);
  add("headlights_on", &VehicleController::headlights_on);
  add("indicator", &VehicleController::indicator);
  add("engine_heat", &VehicleController::engine_heat);
  add("fuel", &VehicleController::fuel);
  add("fuel_per_second_at_full_throttle", &VehicleController::fuel_per_second_at_full_throttle);
  add("engine_sound", &VehicleController::engine_sound);
  add("wind_sound", &VehicleController::wind_sound);
  add("engine_start_sound", &VehicleController::engine_start_sound);
  add("reversing_sound", &VehicleController::reversing_sound);
  add("crash_sound", &VehicleController::crash_sound);
  add("brake_sound", &VehicleController::brake_sound);
  add("nitrous_sound", &VehicleController::nitrous_sound);
  add("turbo_sound", &VehicleController::turbo_sound);
  add("blowoff_sound", &VehicleController::blowoff_sound);
  add("min_engine_volume", &VehicleController::min_engine_volume);
  add("max_engine_volume", &VehicleController::max_engine_volume);
  f.op("start_engine", static_cast<void (T::*)()>(&VehicleController::start_engine));
  f.op("stop_engine", static_cast<void (T::*)()>(&VehicleController::stop_engine));
  f.op("shift_up", static_cast<void (T::*)()>(&VehicleController::shift_up));
  f.op("shift_down", static_cast<void (T::*)()>(&VehicleController::shift_down));
  f.op("toggle_headlights", static_cast<void (T::*)()>(&VehicleController::toggle_headlights));
}

}  // namespace platform
