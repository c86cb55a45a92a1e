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
#include <memory>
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

    // Shows the lights, sets skybox and fog, shows the camera, turns the sun.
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

  void on_first_frame() override;

 private:
  int Opening_Index() const;
  void Deactivate_All();
  void Activate_Current();
};
