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

  // The batch keeps only the vertices of cells merged since the last upload:
  // a cell that has not changed is copied over from the buffer drawn so far.
  const GLuint old_vao = vao_, old_vbo = vbo_, old_ebo = ebo_;
  const std::vector<Cell> old_cells = std::move(cells_);
  vao_ = vbo_ = ebo_ = 0;
  groups_.clear();
  cells_.clear();
  revisions_ = now;
  const auto uploaded = [&](const platform::StaticBatch::Key& key, std::uint64_t revision) -> const Cell* {
    for (const Cell& c : old_cells)
      if (c.key == key && c.revision == revision) return &c;
    return nullptr;
  };

  if (!now.empty()) {
    // The cells' triangles go straight into one vertex and one index buffer
    // (no merged copy of the whole town on the side).
    std::size_t vertex_count = 0, index_count = 0;
    for (const auto& [key, revision] : now)
      for (const auto& g : batch.cells().at(key).groups) {
        vertex_count += g.vertex_count;
        index_count += g.indices.size();
      }
    const MeshBuffers b = make_mesh_buffers(vertex_count, index_count);
    vao_ = b.vao;
    vbo_ = b.vbo;
    ebo_ = b.ebo;
    constexpr std::size_t stride = sizeof(platform::MeshVertex);
    std::size_t first_vertex = 0, first_index = 0;
    std::vector<std::uint32_t> shifted;
    for (const auto& [key, revision] : now) {
      const platform::StaticBatch::Cell& cell = batch.cells().at(key);
      Cell& c = cells_.emplace_back();
      c.key = key;
      c.revision = revision;
      c.bounds = cell.bounds;
      c.first_vertex = first_vertex;
      for (const auto& g : cell.groups) c.vertex_count += g.vertex_count;
      const Cell* before = old_vbo ? uploaded(key, revision) : nullptr;
      if (before) {
        glBindBuffer(GL_COPY_READ_BUFFER, old_vbo);
        glCopyBufferSubData(GL_COPY_READ_BUFFER, GL_ARRAY_BUFFER, static_cast<GLintptr>(before->first_vertex * stride),
                            static_cast<GLintptr>(first_vertex * stride),
                            static_cast<GLsizeiptr>(c.vertex_count * stride));
      }
      for (const auto& g : cell.groups) {
        auto it = std::find_if(groups_.begin(), groups_.end(), [&](const Group& x) {
          return x.material == g.material && x.receive_shadows == g.receive_shadows && x.cast_shadows == g.cast_shadows;
        });
        if (it == groups_.end()) it = groups_.insert(groups_.end(), {g.material, g.receive_shadows, g.cast_shadows});
        for (const platform::StaticBatch::Tile& t : g.tiles)
          c.pieces.push_back({static_cast<std::size_t>(it - groups_.begin()), static_cast<GLsizei>(t.index_count),
                              first_index + t.first_index, t.bounds});
        if (!before)
          glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(first_vertex * stride),
                          static_cast<GLsizeiptr>(std::min(g.vertices.size(), g.vertex_count) * stride), g.vertices.data());
        // Indices count from the start of the shared vertex buffer, so a draw
        // needs no base vertex (WebGL 2 has none).
        shifted.resize(g.indices.size());
        for (std::size_t i = 0; i < g.indices.size(); ++i)
          shifted[i] = static_cast<std::uint32_t>(first_vertex) + g.indices[i];
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(first_index * sizeof(std::uint32_t)),
                        static_cast<GLsizeiptr>(shifted.size() * sizeof(std::uint32_t)), shifted.data());
        first_vertex += g.vertex_count;
        first_index += g.indices.size();
      }
    }
    glBindVertexArray(0);
  }
  if (old_vao) glDeleteVertexArrays(1, &old_vao);
  if (old_vbo) glDeleteBuffers(1, &old_vbo);
  if (old_ebo) glDeleteBuffers(1, &old_ebo);
  batch.release_vertices();
  return true;
}

void BatchBuffer::last_as_one(Draw& out) const {
  out = {};
  for (const Visible& v : visible_) {
    const Piece& p = cells_[v.cell].pieces[v.piece];
    out.add(p.count, p.first_index);
  }
}

void BatchBuffer::collect(Split split, std::vector<Draw>& out) const {
  const bool shadow_casters = split == Split::shadow_casters;
  const bool by_lamps = split == Split::groups_and_lamps;
  std::sort(visible_.begin(), visible_.end());
  // Where each group's draw for a set of lamps is in `out`.
  std::vector<std::pair<std::size_t, std::uint8_t>> slots;  // (group, lamps), index as in out
  const std::size_t first = out.size();
  for (const Visible& v : visible_) {
    const Piece& p = cells_[v.cell].pieces[v.piece];
    const Group& g = groups_[p.group];
    const std::pair<std::size_t, std::uint8_t> key(shadow_casters ? 0 : p.group, by_lamps ? v.lamps : 0);
    auto it = std::find(slots.begin(), slots.end(), key);
    if (it == slots.end()) {
      it = slots.insert(slots.end(), key);
      Draw& d = out.emplace_back();
      d.material = g.material;
      d.receive_shadows = g.receive_shadows;
      d.distance = v.distance;
    }
    Draw& d = out[first + static_cast<std::size_t>(it - slots.begin())];
    d.lamps |= v.lamps;
    d.add(p.count, p.first_index);
  }
}

}  // namespace curbside::app
