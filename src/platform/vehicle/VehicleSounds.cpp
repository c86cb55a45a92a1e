#include "platform/vehicle/VehicleSounds.h"

#include <algorithm>

#include "platform/audio/SoundSource.h"
#include "platform/vehicle/VehicleController.h"

namespace platform {

namespace {

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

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
  if (!s->is_playing()) s->play();
}

}  // namespace

void VehicleSounds::update() {
  const VehicleController& car = car_;
  const float rpm = clamp01(car.engine_rpm / std::max(car.max_engine_rpm, 1.0f));
  const float kmh = car.speed_kmh();
  const float engine_volume = car.min_engine_volume + (car.max_engine_volume - car.min_engine_volume) *
                                                          clamp01(0.35f * rpm + 0.65f * car.throttle_input * rpm + 0.15f);
  loop_sound(car.engine_sound.get(), car.engine_running, engine_volume, 0.55f + 1.45f * rpm);
  const float wind = clamp01(kmh / std::max(car.top_speed, 1.0f));
  loop_sound(car.wind_sound.get(), kmh > 20.0f, wind * wind);
  loop_sound(car.reversing_sound.get(), car.direction < 0 && car.engine_running, 0.6f);
  const bool skidding = car.tyres_sliding(0.8f);
  loop_sound(car.brake_sound.get(), skidding && kmh > 10.0f && (car.brake_input > 0.3f || car.handbrake_on()), 0.7f);
  loop_sound(car.nitrous_sound.get(), car.boosting(), 0.8f);
  loop_sound(car.turbo_sound.get(), car.engine_running && rpm > 0.3f, 0.5f * car.throttle_input * rpm, 0.8f + rpm);
  if (last_throttle_ > 0.7f && car.throttle_input < 0.1f && rpm > 0.55f && car.engine_running)
    if (SoundSource* s = car.blowoff_sound.get()) s->play();
  last_throttle_ = car.throttle_input;
}

void VehicleSounds::engine_starting() {
  if (SoundSource* s = car_.engine_start_sound.get()) s->play();
}

void VehicleSounds::crash(float speed) {
  if (speed < 1.5f) return;  // a touch, not a crash
  if (SoundSource* s = car_.crash_sound.get()) {
    s->volume = std::clamp(speed / 12.0f, 0.2f, 1.0f);
    s->play();
  }
}

}  // namespace platform
