#include "app/BatchBuffer.h"

#include <algorithm>
#include <cstddef>

#include "app/MeshBuffers.h"

namespace curbside::app {

BatchBuffer::~BatchBuffer() { clear(); }

void BatchBuffer::clear() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ebo_) glDeleteBuffers(1, &ebo_);
  vao_ = vbo_ = ebo_ = 0;
  groups_.clear();
  cells_.clear();
  revisions_.clear();
}

bool BatchBuffer::sync(platform::StaticBatch& batch) {
  // Cells in a fixed order, so the same town uploads the same way.
  std::vector<std::pair<platform::StaticBatch::Key, std::uint64_t>> now;
  for (const auto& [key, cell] : batch.cells()) now.emplace_back(key, cell.revision);
  std::sort(now.begin(), now.end(), [](const auto& a, const auto& b) {
    return a.first.x != b.first.x ? a.first.x < b.first.x : a.first.z < b.first.z;
  });
  if (now == revisions_) return false;
  clear();
  revisions_ = now;
  if (now.empty()) return true;

  // The cells' triangles go straight into one vertex and one index buffer
  // (no merged copy of the whole town on the side).
  std::size_t vertex_count = 0, index_count = 0;
  for (const auto& [key, revision] : now)
    for (const auto& g : batch.cells().at(key).groups) {
      vertex_count += g.vertices.size();
      index_count += g.indices.size();
    }
  const MeshBuffers b = make_mesh_buffers(vertex_count, index_count);
  vao_ = b.vao;
  vbo_ = b.vbo;
  ebo_ = b.ebo;
  std::size_t first_vertex = 0, first_index = 0;
  std::vector<std::uint32_t> shifted;
  for (const auto& [key, revision] : now) {
    const platform::StaticBatch::Cell& cell = batch.cells().at(key);
    Cell& c = cells_.emplace_back();
    c.bounds = cell.bounds;
    for (const auto& g : cell.groups) {
      auto it = std::find_if(groups_.begin(), groups_.end(), [&](const Group& x) {
        return x.material == g.material && x.receive_shadows == g.receive_shadows && x.cast_shadows == g.cast_shadows;
      });
      if (it == groups_.end()) it = groups_.insert(groups_.end(), {g.material, g.receive_shadows, g.cast_shadows});
      c.pieces.push_back(
          {static_cast<std::size_t>(it - groups_.begin()), static_cast<GLsizei>(g.indices.size()), first_index});
      // Indices count from the start of the shared vertex buffer, so a draw
      // needs no base vertex (WebGL 2 has none).
      shifted.resize(g.indices.size());
      for (std::size_t i = 0; i < g.indices.size(); ++i)
        shifted[i] = static_cast<std::uint32_t>(first_vertex) + g.indices[i];
      glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(first_vertex * sizeof(platform::MeshVertex)),
                      static_cast<GLsizeiptr>(g.vertices.size() * sizeof(platform::MeshVertex)), g.vertices.data());
      glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(first_index * sizeof(std::uint32_t)),
                      static_cast<GLsizeiptr>(shifted.size() * sizeof(std::uint32_t)), shifted.data());
      first_vertex += g.vertices.size();
      first_index += g.indices.size();
    }
  }
  glBindVertexArray(0);
  batch.release_triangles();
  return true;
}

void BatchBuffer::collect(bool shadow_casters, std::vector<Draw>& out) const {
  std::sort(visible_.begin(), visible_.end());
  // Where each group's draw is in `out` (none yet: npos).
  std::vector<std::size_t> slot(shadow_casters ? 1 : groups_.size(), static_cast<std::size_t>(-1));
  for (const auto& [distance, i] : visible_) {
    for (const Piece& p : cells_[i].pieces) {
      const Group& g = groups_[p.group];
      if (shadow_casters && !g.cast_shadows) continue;
      std::size_t& s = slot[shadow_casters ? 0 : p.group];
      if (s == static_cast<std::size_t>(-1)) {
        s = out.size();
        Draw& d = out.emplace_back();
        d.material = g.material;
        d.receive_shadows = g.receive_shadows;
        d.distance = distance;
      }
      out[s].add(p.count, p.first_index);
    }
  }
}

}  // namespace curbside::app
