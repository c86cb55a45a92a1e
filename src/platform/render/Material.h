#pragma once
// How a surface looks: a name, a shader kind, a colour and an optional
// picture. Materials are shared: a material file ("Materials/Body", class
// "Material") is loaded once through the resources cache and every renderer
// that names it draws with the same object, so recolouring it recolours them
// all. A renderer that needs its own look asks its MeshDrawer for a copy
// (MeshDrawer::material), named after the shared one plus instance_suffix.
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Fields.h"
#include "platform/core/Registry.h"

namespace platform {

class Resources;

enum class ShaderKind {
  standard,     // lit by the sun and ambient light, fogged
  unlit,        // colour and picture as they are, fogged
  transparent,  // like standard, blended by the colour's alpha
  skybox,       // a sky gradient (top_color, color at the horizon, bottom_color) or a
                // panorama picture, with an optional sun or moon disc and stars
};

class Material : public Record {
 public:
  // Appended to a shared material's name to name a renderer's own copy.
  static constexpr std::string_view instance_suffix = " (Instance)";

  std::string name = "Material";
  std::string shader = "standard";  // "standard", "unlit", "transparent", "skybox"
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  std::string texture;               // picture resource path (.png), empty for none
  Vec2 texture_scale{1.0f, 1.0f};    // repeats of the picture across a part
  Color emission{0.0f, 0.0f, 0.0f, 1.0f};
  // Added to the emission while the scene's lamps are lit: lamp heads,
  // lit windows and car lights glow at night.
  Color lamp_emission{0.0f, 0.0f, 0.0f, 1.0f};
  float smoothness = 0.3f;           // 0 matte .. 1 mirror-like highlight
  // Skybox only: the gradient, a disc where the sun light comes from (the
  // moon at night; size 0 for none) with a glow around it, and stars.
  Color top_color{0.35f, 0.55f, 0.9f, 1.0f};
  Color bottom_color{0.45f, 0.45f, 0.42f, 1.0f};
  float sun_size = 0.0f;             // the disc's width, degrees
  Color sun_color{1.0f, 0.95f, 0.8f, 1.0f};
  float sun_halo = 0.0f;             // 0 none .. 1 a wide, bright glow
  float stars = 0.0f;                // 0 none .. 1 a clear night's sky

  static void fields(FieldList<Material>& f) {
    f.add("name", &Material::name);
    f.add("shader", &Material::shader);
    f.add("color", &Material::color);
    f.add("texture", &Material::texture);
    f.add("texture_scale", &Material::texture_scale);
    f.add("emission", &Material::emission);
    f.add("lamp_emission", &Material::lamp_emission);
    f.add("smoothness", &Material::smoothness);
    f.add("top_color", &Material::top_color);
    f.add("bottom_color", &Material::bottom_color);
    f.add("sun_size", &Material::sun_size);
    f.add("sun_color", &Material::sun_color);
    f.add("sun_halo", &Material::sun_halo);
    f.add("stars", &Material::stars);
  }

  // The shader kind; an unknown name draws as standard.
  ShaderKind shader_kind() const;
  void set_color(const Color& c) { color = c; }

  // A new material with every property of this one, under another name.
  std::shared_ptr<Material> copy(std::string new_name) const;

  // A shared material by resource path, through the resources cache.
  static std::shared_ptr<Material> load(Resources& resources, const std::string& path);
};

}  // namespace platform
