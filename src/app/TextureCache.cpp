#include "app/TextureCache.h"

#include <stb_image.h>

#include "platform/core/Fault.h"
#include "platform/core/FileRead.h"
#include "platform/render/MipLevels.h"
#include "platform/resources/Resources.h"

namespace curbside::app {

TextureCache::TextureCache(platform::Resources& resources) : resources_(&resources) {
  const unsigned char pixel[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_.id);
  glBindTexture(GL_TEXTURE_2D, white_.id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

TextureCache::~TextureCache() {
  clear();
  glDeleteTextures(1, &white_.id);
}

void TextureCache::clear() {
  // Failed paths hold the white texture's id; deleting it here would take the fallback away from
  // later lookups. References handed out by get() end with this call.
  for (auto& [path, t] : textures_)
    if (t.id != white_.id) glDeleteTextures(1, &t.id);
  textures_.clear();
}

bool TextureCache::has(const std::string& path) { return get(path).id != white_.id; }

bool TextureCache::names_render_target(const std::string& path) const {
  // Asked every frame for every sprite that is not a live target: remember.
  auto it = target_names_.find(path);
  // A target has a .json record and no .png. The remembered answer outlives clear().
  if (it == target_names_.end())
    it = target_names_.emplace(path, !resources_->exists(path, ".png") && resources_->exists(path, ".json")).first;
  return it->second;
}

const GlTexture& TextureCache::get(const std::string& path) {
  if (path.empty()) return white_;
  auto it = textures_.find(path);
  if (it != textures_.end()) return it->second;
  GlTexture t = white_;
  platform::guarded("picture", [&] {
    const auto file = resources_->file(path, ".png");
    platform::FileReadError read_error;
    const std::optional<std::string> bytes = platform::read_file(file, platform::FileKind::picture, read_error);
    if (!bytes) throw platform::Fault("picture " + path + " cannot be read: " + read_error.message);
    const auto* png = reinterpret_cast<const stbi_uc*>(bytes->data());
    const int png_size = static_cast<int>(bytes->size());  // at most 64 MiB
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(png, png_size, &w, &h, &channels))
      throw platform::Fault("picture " + path + " cannot be read: " + stbi_failure_reason());
    // A small file may claim a huge picture; none of the game's comes near.
    if (static_cast<long long>(w) * h > max_pixels)
      throw platform::Fault("picture " + path + " is " + std::to_string(w) + "x" + std::to_string(h) +
                            ", more pixels than the game draws (" + std::to_string(max_pixels) + ")");
    // GL's first row is the bottom one: uv (0, 0) is the picture's bottom-left.
    stbi_set_flip_vertically_on_load(1);
    stbi_uc* data = stbi_load_from_memory(png, png_size, &w, &h, &channels, 4);
    if (!data) throw platform::Fault("picture " + path + " cannot be read: " + stbi_failure_reason());
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
    // The smaller levels come from the CPU: glGenerateMipmap would have a
    // software GL compile a shader for it, the first frame's longest wait.
    const std::vector<platform::MipLevel> levels = platform::mip_levels(data, w, h);
    bool opaque = true;
    for (std::size_t i = 3; opaque && i < static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4; i += 4)
      opaque = data[i] == 255;
    stbi_image_free(data);
    for (std::size_t i = 0; i < levels.size(); ++i)
      glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i + 1), GL_RGBA8, levels[i].width, levels[i].height, 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, levels[i].rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    t = {id, {w, h}, opaque};
  });
  return textures_.emplace(path, t).first->second;
}

}  // namespace curbside::app
