/*
 * Draws the whole scene from one vertex buffer as a measuring baseline. The first draw() for a
 * scene calls build(), which flattens the meshes into world-space triangles; later calls reuse
 * that buffer and change just the camera matrix. Objects that move afterwards therefore stay where
 * they were when the buffer was built. The constructor and the other methods make OpenGL calls, so
 * a context must be current from construction to destruction.
 */
#include "app/BareRenderer.h"

#include <algorithm>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshDrawer.h"

namespace curbside::app {

namespace {

// Positions are already in world space, so there is no model matrix.
const char* bare_vs = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
uniform mat4 u_view_proj;
out vec3 v_normal;
void main() {
  v_normal = a_normal;
  gl_Position = u_view_proj * vec4(a_position, 1.0);
}
)";

const char* bare_fs = R"(
in vec3 v_normal;
out vec4 o_color;
void main() { o_color = vec4(vec3(0.35 + 0.65 * max(dot(normalize(v_normal), vec3(0.3, 0.8, -0.5)), 0.0)), 1.0); }
)";

struct BareVertex {
  glm::vec3 position;
  glm::vec3 normal;
};

}  // namespace

BareRenderer::BareRenderer() {
  program_.build("bare", bare_vs, bare_fs);
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  // The vertex array records the buffer bound when the attribute pointers are set, so both are
  // bound first. build() later refills the same buffer, and this setup remains valid.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(BareVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(BareVertex), reinterpret_cast<void*>(sizeof(glm::vec3)));
  glBindVertexArray(0);
}

BareRenderer::~BareRenderer() {
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

void BareRenderer::build(platform::Scene& scene) {
  std::vector<BareVertex> out;
  for (platform::MeshDrawer* d : scene.find_components<platform::MeshDrawer>()) {
    const glm::mat4 m = d->transform().world_matrix();
    // The inverse transpose keeps normals perpendicular to their surfaces under uneven scale,
    // where the plain matrix would tilt them.
    const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(m)));
    for (const auto& sub : d->mesh().submeshes)
      for (std::uint32_t i : sub.indices) {
        // Indices are expanded into full vertices, so one glDrawArrays call covers all meshes; a
        // vertex shared by several triangles is repeated.
        const auto& v = sub.vertices[i];
        out.push_back({glm::vec3(m * glm::vec4(v.position, 1.0f)), n * v.normal});
      }
  }
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(out.size() * sizeof(BareVertex)), out.data(), GL_STATIC_DRAW);
  vertices_ = out.size();
  built_ = true;
  built_for_ = &scene;
}

void BareRenderer::draw(platform::Scene& scene, glm::ivec2 screen) {
  if (!program_.ready()) return;
  if (!built_ || built_for_ != &scene) build(scene);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, screen.x, screen.y);
  glClearColor(0.2f, 0.3f, 0.45f, 1.0f);
  // Colour is cleared once per frame, before the loop, since the cameras draw on top of each other
  // in the same framebuffer.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  program_.use();
  glBindVertexArray(vao_);
  // One pass per camera, as many as the full renderer makes; mirror
  // cameras draw into a corner of the screen at their target's size.
  for (platform::Camera* c : platform::Camera::draw_order(scene)) {
    glm::ivec2 size = screen;
    if (c->target_texture) size = glm::ivec2(c->target_texture->width, c->target_texture->height);
    glViewport(0, 0, size.x, size.y);
    // Depth is cleared per camera, otherwise what an earlier camera drew could hide this one's
    // triangles. glClear ignores the viewport, so the whole depth buffer is reset.
    glClear(GL_DEPTH_BUFFER_BIT);
    // The height is raised to at least 1 so that an empty window does not divide by zero.
    const float aspect = static_cast<float>(size.x) / static_cast<float>(std::max(size.y, 1));
    program_.set("u_view_proj", c->projection_matrix(aspect) * c->view_matrix());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_));
  }
  glBindVertexArray(0);
}

}  // namespace curbside::app
