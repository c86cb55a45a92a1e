#pragma once
// Pictures by resource path ("UI/left_Button" -> content/resources/UI/left_Button.png),
// read as files of their kind (platform::read_file) and decoded once with
// stb_image into GL textures (mipmapped on the CPU, repeating) for the
// 3D materials and the UI's sprites. A picture that is missing or cannot be
// read is a fault of its own, logged once; it then draws as plain white.
#include <map>
#include <string>
#include <unordered_map>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

namespace platform {
class Resources;
}

namespace curbside::app {

struct GlTexture {
  GLuint id = 0;
  glm::ivec2 size{1};
  bool opaque = true;  // every pixel's alpha is 1
};

class TextureCache {
 public:
  // The most pixels a picture may have: 8192 x 8192, 256 MiB once decoded.
  static constexpr long long max_pixels = 8192LL * 8192LL;

  explicit TextureCache(platform::Resources& resources);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The picture of a resource path; the white texture when it cannot load.
  const GlTexture& get(const std::string& path);
  // Whether the path names a picture that loaded.
  bool has(const std::string& path);
  // A render target's record (a mirror before its camera has drawn), not a picture.
  bool names_render_target(const std::string& path) const;
  const GlTexture& white() const { return white_; }
  // Frees every picture (a new scene may not need them).
  void clear();

 private:
  platform::Resources* resources_;
  GlTexture white_;
  std::unordered_map<std::string, GlTexture> textures_;
  mutable std::map<std::string, bool> target_names_;
};

}  // namespace curbside::app
