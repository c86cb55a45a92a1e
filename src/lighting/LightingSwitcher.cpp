#include "lighting/LightingSwitcher.h"

#include <string>

#include "persistence/Save_Manager.h"
#include "platform/core/Engine.h"
#include "platform/core/Fault.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Trace.h"
#include "platform/store/PreferenceStore.h"

CURBSIDE_COMPONENT(LightingSwitcher);

namespace {

// The sign is tested before the cast, so only non-negative values are converted to unsigned. No
// index is inside an empty list.
bool Inside(int index, std::size_t count) { return index >= 0 && static_cast<std::size_t>(index) < count; }

}  // namespace

void LightingSwitcher::SkyboxLightingPair::fields(platform::FieldList<SkyboxLightingPair>& f) {
  f.add("skyBoxMaterial", &SkyboxLightingPair::skyBoxMaterial);
  f.add("lightingObject", &SkyboxLightingPair::lightingObject);
  f.add("camera", &SkyboxLightingPair::camera);
  f.add("sunEulerAngles", &SkyboxLightingPair::sunEulerAngles);
  f.add("fogColor", &SkyboxLightingPair::fogColor);
  f.add("fogDensity", &SkyboxLightingPair::fogDensity);
  f.add("fogMode", &SkyboxLightingPair::fogMode);
}

std::string LightingSwitcher::SkyboxLightingPair::Problem() const {
  if (!lightingObject) return "it has no lighting object";
  if (!skyBoxMaterial) return "it has no sky material";
  if (const int mode = static_cast<int>(fogMode); mode < 1 || mode > 3)
    return "fog mode " + std::to_string(mode) + " is not 1 (linear), 2 (exponential) or 3 (exponential squared)";
  if (!(fogDensity >= 0.0f)) return "fog density " + std::to_string(fogDensity) + " is below 0";
  for (int c = 0; c < 4; ++c)
    if (!(fogColor[c] >= 0.0f && fogColor[c] <= 1.0f))
      return "fog colour channel " + std::to_string(c) + " is " + std::to_string(fogColor[c]) + ", outside 0..1";
  return {};
}

void LightingSwitcher::SkyboxLightingPair::ActivateTreatment(platform::RenderSettings& render,
                                                             platform::SceneObject& sunTransform) const {
  if (const std::string problem = Problem(); !problem.empty()) throw platform::Fault("treatment not shown: " + problem);
  lightingObject->set_active(true);
  render.skybox = skyBoxMaterial;
  render.fog_color = fogColor;
  render.fog_density = fogDensity;
  render.fog_mode = fogMode;
  if (camera) camera->set_active(true);
  sunTransform.transform().set_local_euler_angles(sunEulerAngles);
}

// The sun angles set here last only until the next ActivateTreatment, which turns the same sun to
// its own.
void LightingSwitcher::SkyboxLightingPair::DeactivateTreatment(platform::SceneObject& sunTransform) const {
  if (camera) camera->set_active(false);
  require(lightingObject.get(), "lighting object of a treatment").set_active(false);
  sunTransform.transform().set_local_euler_angles(sunEulerAngles);
}

void LightingSwitcher::fields(platform::FieldList<LightingSwitcher>& f) {
  f.add("currentIndex", &LightingSwitcher::currentIndex);
  f.add("startingIndex", &LightingSwitcher::startingIndex);
  f.add("sunTransform", &LightingSwitcher::sunTransform);
  f.add("treatments", &LightingSwitcher::treatments);
  f.op("CycleTreatments", &LightingSwitcher::CycleTreatments);
}

// Checked once, as the scene loads: a broken treatment is reported by its
// position and lights, and hidden so that it does not glow beside the others.
void LightingSwitcher::on_create() {
  for (std::size_t i = 0; i < treatments.size(); ++i) {
    const SkyboxLightingPair& t = treatments[i];
    const std::string problem = t.Problem();
    if (problem.empty()) continue;
    const std::string name =
        "treatment " + std::to_string(i) + (t.lightingObject ? " (" + t.lightingObject->path() + ")" : std::string());
    platform::report_fault(scene().name() + ":" + object().path() + "[LightingSwitcher].treatments[" +
                               std::to_string(i) + "]",
                           name + " is left out: " + problem);
    if (t.camera) t.camera->set_active(false);
    if (t.lightingObject) t.lightingObject->set_active(false);
  }
}

void LightingSwitcher::on_first_frame() {
  if (treatments.empty()) {
    platform::log_warn("LightingSwitcher on " + object().name() + ": no treatments; the scene keeps its authored look");
    return;
  }
  const int opening = Opening_Index();
  if (!Usable(opening)) {
    currentIndex = opening;
    platform::log_warn("LightingSwitcher on " + object().name() + ": starting treatment " + std::to_string(opening) +
                       (Inside(opening, treatments.size()) ? " was left out, like every other"
                                                           : " is not one of its " + std::to_string(treatments.size())) +
                       "; the scene keeps its authored look");
    return;
  }
  Deactivate_All();
  currentIndex = opening;
  Activate_Current();
}

void LightingSwitcher::CycleTreatments() {
  // The scene shows a treatment, or opened in none (then the cycle starts
  // over from the first).
  const bool showing = Usable(currentIndex);
  const int next = Next_Usable(showing ? currentIndex + 1 : 0);
  if (next < 0) return;  // nothing to switch to: the look stays as it is
  platform::SceneObject& sun = require(sunTransform.get(), "sun of the lighting switcher");
  if (showing)
    treatments[static_cast<std::size_t>(currentIndex)].DeactivateTreatment(sun);
  else
    Deactivate_All();
  currentIndex = next;
  Activate_Current();
  // The player's choice: the next visit to this scene opens in it too, and
  // it reaches the disk now rather than at the next scene change.
  platform::PreferenceStore& store = engine().store();
  store.set_int(Save_Keys::Lighting_Index(scene().name()), currentIndex);
  store.flush();
}

bool LightingSwitcher::Usable(int index) const {
  return Inside(index, treatments.size()) && treatments[static_cast<std::size_t>(index)].Problem().empty();
}

int LightingSwitcher::Next_Usable(int from) const {
  const int count = static_cast<int>(treatments.size());
  for (int k = 0; k < count; ++k)
    if (const int i = (from + k) % count; Usable(i)) return i;
  return -1;
}

int LightingSwitcher::Opening_Index() const {
  if (const auto& forced = engine().launch_options().lighting) {
    if (Usable(*forced)) return *forced;
    platform::log_warn("--lighting " + std::to_string(*forced) + ": scene " + scene().name() +
                       " has no usable lighting treatment " + std::to_string(*forced) + " (it has " +
                       std::to_string(treatments.size()) + "); it opens in its own");
  }
  const platform::PreferenceStore& store = engine().store();
  const std::string key = Save_Keys::Lighting_Index(scene().name());
  if (store.type_of(key) == platform::PreferenceType::int_value) {
    // A choice stored before the scene lost treatments is no choice.
    if (const int chosen = store.get_int(key); Usable(chosen)) return chosen;
  }
  // An authored start that was left out gives way to the next usable one.
  if (Inside(startingIndex, treatments.size()))
    if (const int next = Next_Usable(startingIndex); next >= 0) return next;
  return startingIndex;
}

void LightingSwitcher::Deactivate_All() {
  platform::SceneObject& sun = require(sunTransform.get(), "sun of the lighting switcher");
  // Those left out were hidden when the scene loaded.
  for (const SkyboxLightingPair& t : treatments)
    if (t.Problem().empty()) t.DeactivateTreatment(sun);
}

// Needs currentIndex to be in range, because the subscript is unchecked; both callers make sure of
// it. The trace is emitted only after the treatment has been applied without a fault.
void LightingSwitcher::Activate_Current() {
  platform::SceneObject& sun = require(sunTransform.get(), "sun of the lighting switcher");
  treatments[static_cast<std::size_t>(currentIndex)].ActivateTreatment(platform::RenderSettings::of(scene()), sun);
  platform::Trace::emit("lighting", {{"index", currentIndex}, {"scene", scene().name()}});
}
