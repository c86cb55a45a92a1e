#pragma once
// Switches a scene between its authored lighting treatments, each a complete
// look: skybox, a group of lights, an optional camera, the sun's angle and
// the fog. The scene opens in one treatment and CycleTreatments (bound to
// the settings panel's lighting button) moves to the next, wrapping from the
// last back to the first.
//
// The scene opens in the treatment given by --lighting, else the one the
// player last chose in this scene (stored under Save_Keys::Lighting_Index),
// else startingIndex. A start index outside the list, or an empty list, logs
// one warning and changes nothing: the scene keeps its authored look, and
// the first cycle then switches every treatment off and starts at treatment 0.
//
// Every treatment is checked when the scene loads: one with a value the
// look cannot take (no lights or sky, a fog mode other than 1..3, a negative
// fog density, a fog colour outside 0..1) is a content fault naming it; its
// lights and camera are hidden and it is left out: the scene never opens in
// it (an authored start left out gives way to the next usable treatment)
// and the cycle passes over it. Activation checks again before it changes
// anything, so no treatment is ever half switched on.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"

namespace platform {
class SceneObject;
}

class LightingSwitcher : public platform::Component {
 public:
  struct SkyboxLightingPair {
    std::shared_ptr<platform::Material> skyBoxMaterial;
    platform::Ref<platform::SceneObject> lightingObject;
    platform::Ref<platform::SceneObject> camera;  // may be empty
    platform::Vec3 sunEulerAngles{50.0f, -30.0f, 0.0f};
    platform::Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogDensity = 0.01f;
    platform::FogMode fogMode = platform::FogMode::exponential;

    static void fields(platform::FieldList<SkyboxLightingPair>& f);

    // What keeps this treatment from being shown, or empty when it can be.
    std::string Problem() const;
    // Shows the lights, sets skybox and fog, shows the camera, turns the sun;
    // a Fault naming the Problem, before anything changed, when there is one.
    void ActivateTreatment(platform::RenderSettings& render, platform::SceneObject& sunTransform) const;
    // Hides the camera and the lights, and turns the sun to this
    // treatment's angles too.
    void DeactivateTreatment(platform::SceneObject& sunTransform) const;
  };

  int currentIndex = 0;
  int startingIndex = 0;
  platform::Ref<platform::SceneObject> sunTransform;
  std::vector<SkyboxLightingPair> treatments;

  static void fields(platform::FieldList<LightingSwitcher>& f);

  void CycleTreatments();

  void on_create() override;
  void on_first_frame() override;

 private:
  // Inside the list and free of problems.
  bool Usable(int index) const;
  // The first usable treatment from `from` on, wrapping; -1 when none is.
  int Next_Usable(int from) const;
  int Opening_Index() const;
  void Deactivate_All();
  void Activate_Current();
};
