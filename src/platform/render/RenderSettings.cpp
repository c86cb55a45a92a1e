#include "platform/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Scene.h"

namespace platform {

namespace {

FogMode fog_mode_from(const nlohmann::json& j) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if (s == "linear") return FogMode::linear;
    if (s == "exponential") return FogMode::exponential;
    if (s == "exponential_squared") return FogMode::exponential_squared;
    throw Fault("unknown fog mode \"" + s + "\"");
  }
  if (j.is_number_integer()) {
    const int m = j.get<int>();
    // The cast relies on the enumerators being numbered 1 to 3; 0 or 4 goes on to the fault below.
    if (m >= 1 && m <= 3) return static_cast<FogMode>(m);
  }
  throw Fault("fog mode must be \"linear\", \"exponential\", \"exponential_squared\" or 1..3");
}

// Reads into a copy and assigns it after read_value succeeds, so a value that fails halfway leaves
// the field as it was.
template <class V>
void read_key(const nlohmann::json& j, const char* key, V& out, const std::string& where) {
  auto it = j.find(key);
  if (it == j.end()) return;
  guarded((where + "." + key).c_str(), [&] {
    LoadContext none;
    V v = out;
    read_value(v, *it, none);
    out = v;
  });
}

}  // namespace

RenderSettings::RenderSettings(Scene& scene) : SceneSystem(scene) {
  auto& settings = scene.settings();
  if (auto it = settings.find("render"); it != settings.end()) read(*it);
}

RenderSettings& RenderSettings::of(Scene& scene) { return scene.system<RenderSettings>(); }

void RenderSettings::read(const nlohmann::json& j) {
  const std::string where = scene().name() + ":render";
  if (!j.is_object()) {
    report_fault(where, "render settings are not a JSON object");
    return;
  }
  if (auto it = j.find("skybox"); it != j.end()) {
    guarded((where + ".skybox").c_str(), [&] {
      if (it->is_null()) skybox.reset();
      else if (it->is_string()) skybox = Material::load(scene().engine().resources(), it->get<std::string>());
      else throw Fault("skybox must be a material resource path");
    });
  }
  read_key(j, "ambient", ambient_color, where);
  read_key(j, "ambient_intensity", ambient_intensity, where);
  read_key(j, "sun", sun_path_, where);
  read_key(j, "lamps", lamps_lit, where);
  read_key(j, "depth_prepass", depth_prepass, where);
  if (auto it = j.find("fog"); it != j.end()) {
    if (!it->is_object()) {
      report_fault(where + ".fog", "fog settings are not a JSON object");
    } else {
      fog = true;
      const auto& f = *it;
      read_key(f, "enabled", fog, where + ".fog");
      read_key(f, "color", fog_color, where + ".fog");
      read_key(f, "density", fog_density, where + ".fog");
      read_key(f, "start", fog_start, where + ".fog");
      read_key(f, "end", fog_end, where + ".fog");
      if (auto m = f.find("mode"); m != f.end())
        guarded((where + ".fog.mode").c_str(), [&] { fog_mode = fog_mode_from(*m); });
    }
  }
}

// Tries the assigned reference, then the path from the settings, then the brightest directional
// light. A path that finds no object, or one without a Light, falls through to the search, where
// the first of equally bright lights wins.
Light* RenderSettings::sun_light() const {
  if (Light* l = sun.get()) return l;
  if (!sun_path_.empty()) {
    if (SceneObject* o = scene().find_path(sun_path_)) {
      if (Light* l = o->get_component<Light>()) return l;
    }
  }
  Light* best = nullptr;
  for (Light* l : Light::all(scene()))
    if (l->light_kind() == LightKind::directional && (!best || l->intensity > best->intensity)) best = l;
  return best;
}

float RenderSettings::fog_visibility(float distance) const {
  if (!fog) return 1.0f;
  const float d = std::max(0.0f, distance);
  float v = 1.0f;
  switch (fog_mode) {
    case FogMode::linear:
      // With start 20 and end 300, a distance of 160 gives 140 / 280 = 0.5. An end at or before
      // the start would divide by zero or turn the ramp round, so it becomes a hard edge at
      // fog_end.
      v = fog_end > fog_start ? (fog_end - d) / (fog_end - fog_start) : (d < fog_end ? 1.0f : 0.0f);
      break;
    case FogMode::exponential: v = std::exp(-fog_density * d); break;
    case FogMode::exponential_squared: v = std::exp(-(fog_density * d) * (fog_density * d)); break;
  }
  // The linear ramp passes 1 before its start and drops below 0 beyond its end.
  return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace platform
