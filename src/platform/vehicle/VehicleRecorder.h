#pragma once
// Recording of the inputs a car drives with, one entry per physics step, and
// playing them back from where the recording began (the car is put back
// there and driven by the recording until it ends). VehicleController owns
// one; its record_mode says which is going on.
#include <cstddef>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

class VehicleController;

enum class RecordMode { neutral = 0, record = 1, play = 2 };

class VehicleRecorder {
 public:
  explicit VehicleRecorder(VehicleController& car) : car_(car) {}

  void start_recording();
  void stop_recording();
  void start_replay();
  void stop_replay();
  bool has_recording() const { return !recording_.empty(); }

  // Each physics step: the next recorded inputs while playing, this step's
  // inputs while recording (up to ten minutes).
  void step();

 private:
  struct RecordedStep {
    float throttle, brake, steer, handbrake, boost, clutch;
    int direction;
  };

  VehicleController& car_;
  std::vector<RecordedStep> recording_;
  Vec3 start_pos_{0.0f};
  Quat start_rot_{1.0f, 0.0f, 0.0f, 0.0f};
  std::size_t replay_index_ = 0;
  bool was_externally_controlled_ = false;
};

}  // namespace platform
