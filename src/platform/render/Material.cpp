/*
 * Turns a material's shader text into a kind, and hands out material objects: copy() makes a
 * separate one, while load() asks the resources for the one at a path.
 */
#include "platform/render/Material.h"

#include "platform/resources/Resources.h"

namespace platform {

CURBSIDE_RECORD(Material);

ShaderKind Material::shader_kind() const {
  if (shader == "unlit") return ShaderKind::unlit;
  if (shader == "transparent") return ShaderKind::transparent;
  if (shader == "skybox") return ShaderKind::skybox;
  return ShaderKind::standard;
}

std::shared_ptr<Material> Material::copy(std::string new_name) const {
  auto m = std::make_shared<Material>();
  // Through the field list, so a property added later is copied too.
  for (const auto& f : fields_of<Material>()) f.copy(this, m.get());
  // Must follow the field loop, which has just copied the old name.
  m->name = std::move(new_name);
  return m;
}

std::shared_ptr<Material> Material::load(Resources& resources, const std::string& path) {
  return resources.record<Material>(path);
}

}  // namespace platform
