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

void BatchBuffer::sync(platform::StaticBatch& batch) {
  // Cells in a fixed order, so the same town uploads the same way.
  std::vector<std::pair<platform::StaticBatch::Key, std::uint64_t>> now;
  for (const auto& [key, cell] : batch.cells()) now.emplace_back(key, cell.revision);
  std::sort(now.begin(), now.end(), [](const auto& a, const auto& b) {
    return a.first.x != b.first.x ? a.first.x < b.first.x : a.first.z < b.first.z;
  });
  if (now == revisions_) return;
  clear();
  revisions_ = now;
  if (now.empty()) return;

  std::vector<platform::MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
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
          {static_cast<std::size_t>(it - groups_.begin()), static_cast<GLsizei>(g.indices.size()), indices.size()});
      // Indices count from the start of the shared vertex buffer, so a draw
      // needs no base vertex (WebGL 2 has none).
      const auto first_vertex = static_cast<std::uint32_t>(vertices.size());
      vertices.insert(vertices.end(), g.vertices.begin(), g.vertices.end());
      for (const std::uint32_t i : g.indices) indices.push_back(first_vertex + i);
    }
  }
  batch.release_triangles();

  const MeshBuffers b = upload_mesh_buffers(vertices, indices);
  vao_ = b.vao;
  vbo_ = b.vbo;
  ebo_ = b.ebo;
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
