#pragma once
// The scene's look as a whole: skybox, fog, ambient light, the sun and
// whether the lamps are lit. Read from the scene file's "render" settings
// when first asked for, and changed at run time by assigning the fields (a
// lighting switcher swaps skybox and fog, an EnvironmentLight the ambient
// light, the sun's colour and the lamps). One per scene: RenderSettings::of(scene).
//
//   "render": {
//     "skybox": "Materials/Sky_Day",
//     "ambient": [0.45, 0.47, 0.52, 1], "ambient_intensity": 1.0,
//     "fog": {"enabled": true, "mode": "exponential", "color": [0.7, 0.8, 0.9, 1],
//             "density": 0.01, "start": 20, "end": 300},
//     "sun": "/Lighting/Sun", "lamps": false, "depth_prepass": false }
//
// A "fog" entry without "enabled" turns fog on. The mode is "linear",
// "exponential" or "exponential_squared", or its number 1, 2 or 3.
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneSystem.h"
#include "platform/render/GraphicsQuality.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"

namespace platform {

enum class FogMode { linear = 1, exponential = 2, exponential_squared = 3 };

class RenderSettings : public SceneSystem {
 public:
  explicit RenderSettings(Scene& scene);
  static RenderSettings& of(Scene& scene);

  std::shared_ptr<Material> skybox;  // none: cameras that clear to the sky show their background colour
  bool fog = false;
  FogMode fog_mode = FogMode::exponential;
  Color fog_color{0.5f, 0.5f, 0.5f, 1.0f};
  float fog_density = 0.01f;  // exponential modes
  float fog_start = 0.0f;     // linear mode
  float fog_end = 300.0f;     // linear mode
  Color ambient_color{0.4f, 0.42f, 0.46f, 1.0f};
  float ambient_intensity = 1.0f;
  Ref<Light> sun;  // none: the brightest active directional light
  bool lamps_lit = false;  // lamp lights shine and lamp materials glow
  // The screen's view first draws the still town's depth, so hidden pixels
  // are never shaded: worth it where shading is dear and surfaces hide one
  // another (a room lit by many lights), a loss where the extra pass over
  // the triangles costs more (an open town).
  bool depth_prepass = false;
  // The player's graphics quality for this scene; none: the full look.
  std::optional<QualityChoice> quality;

  // The sun the renderer lights and shades the scene with, or nullptr.
  Light* sun_light() const;
  // Whether an active, enabled light shines now: a lamp only while the lamps are lit.
  bool shines(const Light& light) const { return !light.lamp || lamps_lit; }

  // How much of a surface shows through the fog at a distance from the
  // camera: 1 clear, 0 all fog. The renderer's shaders use the same formulas.
  float fog_visibility(float distance) const;

  // Reads a "render" object (as in a scene file); bad entries are faults of
  // their own key and keep the value they had.
  void read(const nlohmann::json& j);

 private:
  std::string sun_path_;
};

}  // namespace platform
