/*
 * Hands out the engine's one input record and fills it through chained setters: each longer
 * overload passes its leading channels to a shorter one, then writes its own.
 */
#include "controls/Vexa_Inputs.h"

#include "platform/core/Engine.h"

Vexa_Inputs& Vexa_Inputs::Shared(platform::Engine& engine) { return engine.service<Vexa_Inputs>(); }

void Vexa_Inputs::SetInput(float throttle, float brake, float steer, float clutch, float handbrake, float boost) {
  SetInput(throttle, brake, steer, clutch, handbrake);
  boostInput = boost;
}

void Vexa_Inputs::SetInput(float throttle, float brake, float steer, float clutch, float handbrake) {
  SetInput(throttle, brake, steer, handbrake);
  clutchInput = clutch;
}

// The fourth value is the handbrake, not the clutch: the four zeros sent in P leave clutchInput
// unchanged.
void Vexa_Inputs::SetInput(float throttle, float brake, float steer, float handbrake) {
  SetInput(throttle, brake, steer);
  handbrakeInput = handbrake;
}

void Vexa_Inputs::SetInput(float throttle, float brake, float steer) {
  throttleInput = throttle;
  brakeInput = brake;
  steerInput = steer;
}
