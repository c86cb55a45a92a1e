#include "platform/vehicle/VehicleRecorder.h"

#include "platform/physics/RigidBody.h"
#include "platform/vehicle/VehicleController.h"

namespace platform {

namespace {
constexpr std::size_t kMaxRecordedSteps = 10 * 60 * 60;  // ten minutes of physics steps
}  // namespace

void VehicleRecorder::start_recording() {
  recording_.clear();
  start_pos_ = car_.transform().position();
  start_rot_ = car_.transform().rotation();
  if (car_.record_mode == RecordMode::play) stop_replay();
  car_.record_mode = RecordMode::record;
}

void VehicleRecorder::stop_recording() {
  if (car_.record_mode == RecordMode::record) car_.record_mode = RecordMode::neutral;
}

void VehicleRecorder::start_replay() {
  if (recording_.empty()) return;
  if (car_.record_mode == RecordMode::record) stop_recording();
  if (RigidBody* rb = car_.rigid_body()) rb->move_to(start_pos_, start_rot_, true);
  replay_index_ = 0;
  if (car_.record_mode != RecordMode::play) was_externally_controlled_ = car_.externally_controlled;
  car_.externally_controlled = true;
  car_.record_mode = RecordMode::play;
}

void VehicleRecorder::stop_replay() {
  if (car_.record_mode != RecordMode::play) return;
  car_.record_mode = RecordMode::neutral;
  car_.externally_controlled = was_externally_controlled_;
}

void VehicleRecorder::step() {
  VehicleController& car = car_;
  if (car.record_mode == RecordMode::play) {
    if (replay_index_ >= recording_.size()) {
      stop_replay();
    } else {
      const RecordedStep& s = recording_[replay_index_++];
      car.throttle_input = s.throttle;
      car.brake_input = s.brake;
      car.steer_input = s.steer;
      car.handbrake_input = s.handbrake;
      car.boost_input = s.boost;
      car.clutch_input = s.clutch;
      car.direction = s.direction;
    }
  } else if (car.record_mode == RecordMode::record) {
    if (recording_.size() >= kMaxRecordedSteps) stop_recording();
    else
      recording_.push_back({car.throttle_input, car.brake_input, car.steer_input, car.handbrake_input,
                            car.boost_input, car.clutch_input, car.direction});
  }
}

}  // namespace platform
