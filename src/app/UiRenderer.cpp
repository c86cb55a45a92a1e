#include "app/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "app/GlRenderer.h"
#include "app/TextLayout.h"
#include "platform/core/Fault.h"
#include "platform/render/MipLevels.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiDrawList.h"

namespace curbside::app {

namespace {

const char* ui_vs = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_local;
layout(location = 4) in vec4 a_fill;
layout(location = 5) in float a_text;
layout(location = 6) in float a_lod;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_local;
out vec4 v_fill;
out float v_text;
out float v_lod;
void main() {
  v_uv = a_uv;
  v_lod = a_lod;
  v_color = a_color;
  v_local = a_local;
  v_fill = a_fill;
  v_text = a_text;
  gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// One source, three programs (a software GPU runs every branch of a shader
// for every pixel): plain pictures, pictures with a fill, and glyphs; and a
// fourth, flat colour, for the benchmark's floor.
const char* ui_fs = R"(
in vec2 v_uv;
in vec4 v_color;
in vec2 v_local;
in vec4 v_fill;
in float v_text;
in float v_lod;
out vec4 o_color;
uniform sampler2D u_texture;
void main() {
#ifdef FILLED
  int method = int(v_fill.x + 0.5);
  float amount = v_fill.y;
  int origin = int(v_fill.z + 0.5);
  if (method == 1) {
    float x = origin == 1 ? 1.0 - v_local.x : v_local.x;
    if (x > amount) discard;
  } else if (method == 2) {
    float y = origin == 1 ? 1.0 - v_local.y : v_local.y;
    if (y > amount) discard;
  } else if (method == 3) {
    vec2 d = v_local - 0.5;
    vec2 start = origin == 0 ? vec2(0.0, -1.0) : origin == 1 ? vec2(1.0, 0.0) : origin == 2 ? vec2(0.0, 1.0) : vec2(-1.0, 0.0);
    float ccw = atan(start.x * d.y - start.y * d.x, dot(start, d));
    if (ccw < 0.0) ccw += 6.2831853;
    float turn = v_fill.w > 0.5 ? 6.2831853 - ccw : ccw;
    if (turn >= 6.2831853) turn = 0.0;
    if (amount < 1.0 && turn / 6.2831853 > amount) discard;
  }
#endif
#if defined(FLAT)
  o_color = v_color;
#elif defined(GLYPHS)
  float d = texture(u_texture, v_uv).r;
  float w = max(fwidth(d) * 0.75, 1e-3);
  float a = smoothstep(0.5 - w, 0.5 + w, d) * v_color.a;
  if (a <= 0.003) discard;
  o_color = vec4(v_color.rgb, a);
#else
  o_color = textureLod(u_texture, v_uv, v_lod) * v_color;
#endif
}
)";

}  // namespace

UiRenderer::UiRenderer(platform::Resources&, GlRenderer& renderer) : renderer_(&renderer) {
  // The flat program is built only for the floor (set_bare).
  const char* defines[flat] = {"", "#define FILLED\n", "#define GLYPHS\n"};
  const char* names[flat] = {"ui", "ui fill", "ui text"};
  for (int k = 0; k < flat; ++k) {
    const std::string fragment = std::string(defines[k]) + ui_fs;
    programs_[static_cast<std::size_t>(k)].build(names[k], ui_vs, fragment.c_str());
  }
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  auto attr = [](GLuint i, GLint n, std::size_t offset) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, n, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offset));
  };
  attr(0, 2, offsetof(Vertex, position));
  attr(1, 2, offsetof(Vertex, uv));
  attr(2, 4, offsetof(Vertex, color));
  attr(3, 2, offsetof(Vertex, local));
  attr(4, 4, offsetof(Vertex, fill));
  attr(5, 1, offsetof(Vertex, text));
  attr(6, 1, offsetof(Vertex, lod));
  glBindVertexArray(0);
}

void UiRenderer::set_bare(bool bare) {
  GlProgram& p = programs_[flat];
  bare_ = bare && (p.ready() || p.build("ui flat", ui_vs, (std::string("#define FLAT\n") + ui_fs).c_str()));
}

UiRenderer::~UiRenderer() {
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

void UiRenderer::draw(platform::Scene& scene, glm::ivec2 screen) {
  for (int k = 0; k < flat; ++k)
    if (!programs_[static_cast<std::size_t>(k)].ready()) return;
  std::vector<platform::UiDrawItem> items;
  if (!platform::guarded("ui layout", [&] { items = platform::ui_draw_list(scene); })) return;
  if (items.empty()) return;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, screen.x, screen.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  batch_blends_ = true;
  for (GlProgram& p : programs_) {
    if (!p.ready()) continue;
    p.use();
    p.set("u_screen", glm::vec2(screen));
    p.set("u_texture", 0);
  }
  batch_kind_ = -1;
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  for (const auto& item : items) {
    platform::guarded("ui draw", [&] {
      if (auto* image = dynamic_cast<const platform::Image*>(item.graphic)) add_image(item, *image);
      else if (auto* text = dynamic_cast<const platform::Text*>(item.graphic)) add_text(item, *text);
    });
  }
  flush();
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
}

void UiRenderer::add_quad(const glm::vec2 corners[4], const glm::vec2 uv[4], const glm::vec4& color,
                          const glm::vec4& fill, float text, GLuint texture, float lod, bool opaque) {
  const int kind = bare_ ? flat : text > 0.5f ? glyphs : fill.x > 0.5f ? filled : plain;
  if (bare_) texture = 0;
  const bool blends = kind == glyphs || !opaque || color.a < 1.0f;
  if (texture != batch_texture_ || kind != batch_kind_ || blends != batch_blends_) {
    flush();
    batch_texture_ = texture;
    batch_kind_ = kind;
    if (blends != batch_blends_) {
      if (blends) glEnable(GL_BLEND);
      else glDisable(GL_BLEND);
      batch_blends_ = blends;
    }
  }
  static const glm::vec2 local[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int k : {0, 1, 2, 0, 2, 3}) vertices_.push_back({corners[k], uv[k], color, local[k], fill, text, lod});
}

void UiRenderer::flush() {
  if (vertices_.empty()) return;
  programs_[static_cast<std::size_t>(batch_kind_)].use();
  glBindTexture(GL_TEXTURE_2D, batch_texture_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  renderer_->counters().add_draw();
  vertices_.clear();
}

void UiRenderer::add_image(const platform::UiDrawItem& item, const platform::Image& image) {
  if (item.color.a <= 0.0f) return;  // an invisible touch area
  GLuint texture = renderer_->textures().white().id;
  glm::ivec2 picture(0);
  bool opaque = true;
  if (image.has_sprite()) {
    // A camera target by its name (a mirror), else a picture.
    if (GLuint target = renderer_->target_texture(image.sprite)) {
      texture = target;
      picture = renderer_->target_size(image.sprite);
    } else if (!renderer_->textures().names_render_target(image.sprite)) {
      const GlTexture& t = renderer_->textures().get(image.sprite);
      texture = t.id;
      picture = t.size;
      opaque = t.opaque;
    }
  }
  glm::vec2 c[4] = {item.corners[0], item.corners[1], item.corners[2], item.corners[3]};
  if (image.preserve_aspect && picture.x > 0 && picture.y > 0) {
    // Shrink the rectangle round its centre to the picture's proportions.
    const float w = glm::length(c[1] - c[0]), h = glm::length(c[3] - c[0]);
    if (w > 0.0f && h > 0.0f) {
      const float want = static_cast<float>(picture.x) / static_cast<float>(picture.y);
      const float sx = want < w / h ? want * h / w : 1.0f;
      const float sy = want < w / h ? 1.0f : (w / want) / h;
      const glm::vec2 centre = (c[0] + c[2]) * 0.5f;
      const glm::vec2 ex = (c[1] - c[0]) * 0.5f * sx, ey = (c[3] - c[0]) * 0.5f * sy;
      c[0] = centre - ex - ey;
      c[1] = centre + ex - ey;
      c[2] = centre + ex + ey;
      c[3] = centre - ex + ey;
    }
  }
  static const glm::vec2 plain[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  static const glm::vec2 flipped[4] = {{1, 0}, {0, 0}, {0, 1}, {1, 1}};
  const glm::vec2* uv = image.flip_horizontal ? flipped : plain;
  const float method = static_cast<float>(static_cast<int>(image.fill_method));
  const glm::vec4 fill(method, image.fill(), static_cast<float>(image.fill_origin), image.fill_clockwise ? 1.0f : 0.0f);
  add_quad(c, uv, item.color, fill, 0.0f, texture, platform::mip_level_on_screen(picture.x, picture.y, glm::length(c[1] - c[0]), glm::length(c[3] - c[0])),
           opaque);
}

namespace {

// Whether laid-out glyphs stay inside their box (a pixel of slack for rounding).
bool Inside(const std::vector<GlyphQuad>& quads, const TextBox& box) {
  for (const auto& q : quads)
    if (q.min.x < -1.0f || q.min.y < -1.0f || q.max.x > box.size.x + 1.0f || q.max.y > box.size.y + 1.0f) return false;
  return true;
}

// The label's text at the player's text size where it fits its box; where
// it does not, a step smaller, down to the size the label was made with.
std::vector<GlyphQuad> Fitted_Text(FontAtlas& font, const platform::Text& text, const TextBox& box, float scale) {
  const float larger = text.text_scale();
  auto quads = TextLayout::lay_out(font, text.runs(), box, scale);
  for (int step = 1; larger > 1.0f && step <= 4 && !Inside(quads, box); ++step) {
    const float shown = larger - (larger - 1.0f) * static_cast<float>(step) / 4.0f;
    quads = TextLayout::lay_out(font, text.runs(), box, scale * shown / larger);
  }
  return quads;
}

}  // namespace

void UiRenderer::add_text(const platform::UiDrawItem& item, const platform::Text& text) {
  FontAtlas& font = renderer_->font();
  if (!font.ready() || text.text.empty() || item.color.a <= 0.0f) return;
  const glm::vec2 origin = item.corners[0];
  const glm::vec2 x_edge = item.corners[1] - item.corners[0];
  const glm::vec2 y_edge = item.corners[3] - item.corners[0];
  TextBox box;
  box.size = {glm::length(x_edge), glm::length(y_edge)};
  box.alignment = text.alignment;
  if (box.size.x <= 0.0f || box.size.y <= 0.0f) return;
  const glm::vec2 ex = x_edge / box.size.x, ey = y_edge / box.size.y;
  // Pixels per canvas unit of this label, with its own and its parents'
  // scale (a pulsing label grows its letters too).
  const float scale = glm::length(glm::vec3(item.graphic->rect().to_screen()[1]));
  const auto quads = Fitted_Text(font, text, box, scale);
  for (const auto& q : quads) {
    const glm::vec2 p[4] = {{q.min.x, q.min.y}, {q.max.x, q.min.y}, {q.max.x, q.max.y}, {q.min.x, q.max.y}};
    glm::vec2 c[4];
    for (int k = 0; k < 4; ++k) {
      const float shear = q.shear * (p[k].y - q.min.y);
      c[k] = origin + ex * (p[k].x + shear) + ey * p[k].y;
    }
    const glm::vec2 uv[4] = {{q.uv_min.x, q.uv_min.y}, {q.uv_max.x, q.uv_min.y}, {q.uv_max.x, q.uv_max.y},
                             {q.uv_min.x, q.uv_max.y}};
    add_quad(c, uv, q.color, glm::vec4(0.0f), 1.0f, font.texture());
  }
}

}  // namespace curbside::app
