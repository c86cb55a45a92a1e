#include "app/MeshBuffers.h"

#include <cstddef>

namespace curbside::app {

namespace {

MeshBuffers make_buffers(std::size_t vertex_count, const void* vertices, std::size_t index_count, const void* indices) {
  MeshBuffers b;
  glGenVertexArrays(1, &b.vao);
  glGenBuffers(1, &b.vbo);
  glGenBuffers(1, &b.ebo);
  glBindVertexArray(b.vao);
  glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertex_count * sizeof(platform::MeshVertex)), vertices,
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(index_count * sizeof(std::uint32_t)), indices,
               GL_STATIC_DRAW);
  using V = platform::MeshVertex;
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, uv)));
  return b;
}

}  // namespace

MeshBuffers upload_mesh_buffers(const std::vector<platform::MeshVertex>& vertices,
                                const std::vector<std::uint32_t>& indices) {
  const MeshBuffers b = make_buffers(vertices.size(), vertices.data(), indices.size(), indices.data());
  glBindVertexArray(0);
  return b;
}

MeshBuffers make_mesh_buffers(std::size_t vertex_count, std::size_t index_count) {
  return make_buffers(vertex_count, nullptr, index_count, nullptr);
}

}  // namespace curbside::app
