#include "persistence/Player_Options.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "persistence/Save_Manager.h"
#include "platform/core/Accessibility.h"
#include "platform/core/Engine.h"
#include "platform/core/FloatText.h"
#include "platform/core/Haptics.h"
#include "platform/core/Log.h"
#include "platform/store/PreferenceStore.h"
#include "platform/vehicle/VehicleSettings.h"

namespace {

// What has been said about unusable stored options, so each is said once.
struct Option_Warnings {
  std::set<std::string> said;
};

void Warn_Once(platform::Engine& engine, const std::string& what) {
  auto& warnings = engine.service<Option_Warnings>();
  if (warnings.said.insert(what).second) platform::log_warn(what);
}

bool Stored_On(platform::Engine& engine, const char* key, bool absent) {
  const auto& store = engine.store();
  return store.has(key) ? store.get_int(key) == 1 : absent;
}

}  // namespace

bool Player_Options::Tilt_Steering(platform::Engine& engine) {
  return Stored_On(engine, Save_Keys::Controller_Tilt, false);
}

float Player_Options::Sensitivity(platform::Engine& engine) {
  const auto& store = engine.store();
  if (!store.has(Save_Keys::Steering_Sensitivity)) return Default_Sensitivity;
  const float stored = store.get_float(Save_Keys::Steering_Sensitivity, Default_Sensitivity);
  if (stored >= Min_Sensitivity && stored <= Max_Sensitivity) return stored;
  const float held = std::isfinite(stored) ? std::clamp(stored, Min_Sensitivity, Max_Sensitivity) : Default_Sensitivity;
  Warn_Once(engine, "the stored steering sensitivity " + platform::float_text(stored) + " is outside " +
                        platform::float_text(Min_Sensitivity) + " to " + platform::float_text(Max_Sensitivity) +
                        "; " + platform::float_text(held) + " is used");
  return held;
}

bool Player_Options::Haptics_On(platform::Engine& engine) {
  return Stored_On(engine, Save_Keys::Haptics_On, true);
}

bool Player_Options::Colour_Assist(platform::Engine& engine) {
  return Stored_On(engine, Save_Keys::Colour_Assist, false);
}

int Player_Options::Text_Size(platform::Engine& engine) {
  const int stored = engine.store().get_int(Save_Keys::Text_Size, 0);
  const int last = static_cast<int>(Text_Scales.size()) - 1;
  if (stored >= 0 && stored <= last) return stored;
  const int held = std::clamp(stored, 0, last);
  Warn_Once(engine, "the stored text size " + std::to_string(stored) + " is not 0 to " + std::to_string(last) + "; " +
                        std::to_string(held) + " is used");
  return held;
}

bool Player_Options::Reduced_Motion(platform::Engine& engine) {
  return Stored_On(engine, Save_Keys::Reduced_Motion, false);
}

void Player_Options::Apply(platform::Engine& engine) {
  platform::VehicleSettings::of(engine).steering_sensitivity = Sensitivity(engine);
  platform::Accessibility& access = platform::Accessibility::of(engine);
  access.text_scale = Text_Scales[static_cast<std::size_t>(Text_Size(engine))];
  access.reduced_motion = Reduced_Motion(engine);
}

void Player_Options::Install(platform::Engine& engine) {
  engine.on_scene_activated([&engine](platform::Scene&) { Apply(engine); });
  Apply(engine);
}

void Player_Options::Feel(platform::Engine& engine, const char* kind, int ms) {
  if (Haptics_On(engine)) platform::Haptics::of(engine).pulse(kind, ms);
}
