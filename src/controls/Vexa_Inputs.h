#pragma once
// The player's inputs for one frame, as the car reads them: one record for
// everything an engine runs, kept between frames and scenes, so a channel
// that a reading does not write keeps its value from the frame before.
// No setter writes gearInput.
namespace platform {
class Engine;
}

class Vexa_Inputs {
 public:
  float throttleInput = 0.0f;
  float brakeInput = 0.0f;
  float steerInput = 0.0f;
  float clutchInput = 0.0f;
  float handbrakeInput = 0.0f;
  float boostInput = 0.0f;
  int gearInput = 0;

  // The one record every input reading of the engine fills.
  static Vexa_Inputs& Shared(platform::Engine& engine);

  void SetInput(float throttle, float brake, float steer, float clutch, float handbrake, float boost);
  void SetInput(float throttle, float brake, float steer, float clutch, float handbrake);
  void SetInput(float throttle, float brake, float steer, float handbrake);
  void SetInput(float throttle, float brake, float steer);
};
