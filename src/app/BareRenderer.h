#pragma once
// The baseline of the renderer's benchmark (--bench-bare): the scene's
// triangles put into world space once, in one buffer, drawn with one
// trivial shader in one call per camera, no materials, fog, shadows, sky,
// culling or UI. What the full renderer costs above this is what it adds.
#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "app/GlProgram.h"

namespace platform {
class Scene;
}

namespace curbside::app {

class BareRenderer {
 public:
  BareRenderer();
  ~BareRenderer();
  BareRenderer(const BareRenderer&) = delete;
  BareRenderer& operator=(const BareRenderer&) = delete;

  void draw(platform::Scene& scene, glm::ivec2 screen);
  std::size_t triangle_count() const { return vertices_ / 3; }

 private:
  void build(platform::Scene& scene);

  GlProgram program_;
  GLuint vao_ = 0, vbo_ = 0;
  std::size_t vertices_ = 0;
  bool built_ = false;
  const platform::Scene* built_for_ = nullptr;
};

}  // namespace curbside::app
