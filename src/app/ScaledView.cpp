#include "app/ScaledView.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace curbside::app {

namespace {

const char* stretch_vs = R"(
out vec2 v_uv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  v_uv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* stretch_fs = R"(
in vec2 v_uv;
out vec4 o_color;
uniform sampler2D u_view;
void main() { o_color = vec4(texture(u_view, v_uv).rgb, 1.0); }
)";

}  // namespace

ScaledView::~ScaledView() {
  release();
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

glm::ivec2 ScaledView::scaled(glm::ivec2 screen, float scale) {
  const float s = std::clamp(scale, 0.1f, 1.0f);
  return glm::max(glm::ivec2(glm::round(glm::vec2(screen) * s)), glm::ivec2(1));
}

void ScaledView::release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteTextures(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  fbo_ = color_ = depth_ = 0;
  size_ = glm::ivec2(0);
}

bool ScaledView::prepare(glm::ivec2 size) {
  if (broken_) return false;
  if (fbo_ && size == size_) return true;
  release();
  if (!stretch_.ready() && !stretch_.build("scaled view", stretch_vs, stretch_fs)) {
    platform::log_warn("the scaled 3D view cannot be shown; drawing it at full resolution");
    broken_ = true;
    return false;
  }
  if (!vao_) glGenVertexArrays(1, &vao_);
  size_ = size;
  glGenTextures(1, &color_);
  glBindTexture(GL_TEXTURE_2D, color_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    platform::log_warn("the scaled 3D view cannot be drawn into; drawing it at full resolution");
    release();
    broken_ = true;
  }
  return complete;
}

void ScaledView::present(glm::ivec2 screen) {
  if (!fbo_) return;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, screen.x, screen.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  stretch_.use();
  stretch_.set("u_view", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, color_);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
}

}  // namespace curbside::app
