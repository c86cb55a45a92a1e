#pragma once
// The 3D view drawn at a fraction of the window's resolution: an offscreen
// colour texture and depth buffer the screen cameras draw into, stretched
// over the window (linear filter, one triangle with a program of its own)
// before the UI is drawn on top at full resolution. A software renderer
// shades per pixel, so 0.7 costs about half as much. (glBlitFramebuffer
// would do the stretch too, but a software GL builds its blitter's shaders
// on first use, a third of the first frame.)
#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "app/GlProgram.h"

namespace curbside::app {

class ScaledView {
 public:
  ScaledView() = default;
  ~ScaledView();
  ScaledView(const ScaledView&) = delete;
  ScaledView& operator=(const ScaledView&) = delete;

  // The size the view is drawn at for a window size and scale (at least 1x1).
  static glm::ivec2 scaled(glm::ivec2 screen, float scale);
  // Makes the buffers `size` big (kept while the size stays); false when the
  // framebuffer cannot be made (the caller then draws at full resolution).
  bool prepare(glm::ivec2 size);
  GLuint framebuffer() const { return fbo_; }
  // Stretches the picture over the window's framebuffer.
  void present(glm::ivec2 screen);

 private:
  void release();

  GLuint fbo_ = 0, color_ = 0, depth_ = 0, vao_ = 0;
  glm::ivec2 size_{0};
  bool broken_ = false;
  GlProgram stretch_;
};

}  // namespace curbside::app
