/*
 * Switches a scene between lighting treatments by turning one off and another on, with
 * currentIndex naming the active one. The first frame works out an opening index, switches every
 * treatment off and activates that one. Each cycle then deactivates the current treatment,
 * advances, activates the next and stores the index under the scene's name for later visits.
 * Deactivation has to come before activation, since both turn the same sun and treatments may
 * share objects.
 */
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

// Fog and skybox belong to the scene's render settings and are simply overwritten, so
// DeactivateTreatment has no counterpart for them.
void LightingSwitcher::SkyboxLightingPair::ActivateTreatment(platform::RenderSettings& render,
                                                             platform::SceneObject& sunTransform) const {
  require(lightingObject.get(), "lighting object of a treatment").set_active(true);
  render.skybox = skyBoxMaterial;
  const int mode = static_cast<int>(fogMode);
  // The mode is authored data and can hold a number outside the enum. It is checked before any fog
  // value is written, so a bad one leaves the scene's fog as it was.
  if (mode < 1 || mode > 3) throw platform::Fault("fog mode " + std::to_string(mode) + " of a treatment is not 1, 2 or 3");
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

void LightingSwitcher::on_first_frame() {
  if (treatments.empty()) {
    platform::log_warn("LightingSwitcher on " + object().name() + ": no treatments; the scene keeps its authored look");
    return;
  }
  const int opening = Opening_Index();
  if (!Inside(opening, treatments.size())) {
    // Keeping the invalid index is deliberate state: it tells CycleTreatments that no treatment is
    // active, so the first cycle clears them all and starts at 0.
    currentIndex = opening;
    platform::log_warn("LightingSwitcher on " + object().name() + ": starting treatment " + std::to_string(opening) +
                       " is not one of its " + std::to_string(treatments.size()) +
                       "; the scene keeps its authored look");
    return;
  }
  // The scene may be authored with several treatments visible. Clearing them after activation
  // instead would hide the chosen lights and leave the sun at the last treatment's angles.
  Deactivate_All();
  currentIndex = opening;
  Activate_Current();
}

void LightingSwitcher::CycleTreatments() {
  if (treatments.empty()) return;
  const int count = static_cast<int>(treatments.size());
  platform::SceneObject& sun = require(sunTransform.get(), "sun of the lighting switcher");
  if (Inside(currentIndex, treatments.size())) {
    // A broken treatment must not keep the player from moving on to the next.
    platform::guarded("LightingSwitcher.deactivate",
                      [&] { treatments[static_cast<std::size_t>(currentIndex)].DeactivateTreatment(sun); });
    // Adding count does not alter the remainder. With 3 treatments, index 0 gives 4 % 3 = 1 and
    // index 2 gives 6 % 3 = 0. A single treatment is switched off and on again.
    currentIndex = (currentIndex + count + 1) % count;
  } else {
    Deactivate_All();  // the scene opened in no treatment
    currentIndex = 0;
  }
  // If this throws, for example on a bad fog mode, the choice is not stored. The index has already
  // advanced, so the next cycle moves on from the failed treatment.
  Activate_Current();
  // The player's choice: the next visit to this scene opens in it too.
  engine().store().set_int(Save_Keys::Lighting_Index(scene().name()), currentIndex);
}

// A forced or stored index is returned only if it is in range, but startingIndex is returned
// unchecked, so the caller must test the result. With 3 treatments, a stored 4 falls through to
// startingIndex. A forced index is not written to the store here.
int LightingSwitcher::Opening_Index() const {
  if (const auto& forced = engine().launch_options().lighting) {
    if (Inside(*forced, treatments.size())) return *forced;
    platform::log_warn("--lighting " + std::to_string(*forced) + ": scene " + scene().name() + " has " +
                       std::to_string(treatments.size()) + " lighting treatments; it opens in its own");
  }
  const platform::PreferenceStore& store = engine().store();
  const std::string key = Save_Keys::Lighting_Index(scene().name());
  // The type test separates a missing choice from a stored 0, which is a real treatment.
  if (store.type_of(key) == platform::PreferenceType::int_value) {
    // A choice stored before the scene lost treatments is no choice.
    if (const int chosen = store.get_int(key); Inside(chosen, treatments.size())) return chosen;
  }
  return startingIndex;
}

void LightingSwitcher::Deactivate_All() {
  platform::SceneObject& sun = require(sunTransform.get(), "sun of the lighting switcher");
  // Each treatment on its own: a broken one does not keep the others lit.
  for (const SkyboxLightingPair& t : treatments)
    platform::guarded("LightingSwitcher.deactivate", [&] { t.DeactivateTreatment(sun); });
}

// Needs currentIndex to be in range, because the subscript is unchecked; both callers make sure of
// it. The trace is emitted only after the treatment has been applied without a fault.
void LightingSwitcher::Activate_Current() {
  platform::SceneObject& sun = require(sunTransform.get(), "sun of the lighting switcher");
  treatments[static_cast<std::size_t>(currentIndex)].ActivateTreatment(platform::RenderSettings::of(scene()), sun);
  platform::Trace::emit("lighting", {{"index", currentIndex}, {"scene", scene().name()}});
}
