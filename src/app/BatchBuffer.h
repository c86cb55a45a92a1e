#pragma once
// The static batch's cells on the GPU, all in one vertex and index buffer,
// so one multi-draw call per material draws every visible cell's part of
// it. Laid out again whole whenever a cell changes (rare: the town stands
// still), the unchanged cells' vertices copied on the GPU from the old
// buffer. gather() collects what a view sees, cell by cell near to far and
// within a cell tile by tile (StaticBatch::Tile).
#include <cstdint>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "platform/core/Bounds.h"
#include "platform/render/StaticBatch.h"

namespace curbside::app {

class BatchBuffer {
 public:
  // One multi-draw: the pieces of one group's triangles in the visible cells.
  struct Draw {
    const platform::Material* material = nullptr;
    bool receive_shadows = true;
    std::uint8_t lamps = 0;  // which of the view's lamps reach its cells
    float distance = 0.0f;  // of its nearest cell
    std::vector<GLsizei> counts;
    std::vector<const void*> offsets;
    void add(GLsizei count, std::size_t first_index) {
      const std::size_t at = first_index * sizeof(std::uint32_t);
      // A run that goes on where the last one ended is the same run.
      if (!counts.empty() &&
          reinterpret_cast<std::uintptr_t>(offsets.back()) + static_cast<std::size_t>(counts.back()) * sizeof(std::uint32_t) == at) {
        counts.back() += count;
        return;
      }
      counts.push_back(count);
      offsets.push_back(reinterpret_cast<const void*>(at));
    }
  };

  BatchBuffer() = default;
  ~BatchBuffer();
  BatchBuffer(const BatchBuffer&) = delete;
  BatchBuffer& operator=(const BatchBuffer&) = delete;

  // Uploads the batch again if any cell changed, then drops the batch's
  // vertices (cells that did not change are copied from the last upload);
  // true when it did.
  bool sync(platform::StaticBatch& batch);
  void clear();
  GLuint vao() const { return vao_; }
  bool empty() const { return cells_.empty(); }

  // How gather() makes its draws.
  enum class Split {
    groups_and_lamps,  // one per group (material and shadow flags) and set of lamps
    groups,            // one per group, with every lamp any of its tiles has
    shadow_casters,    // one of every shadow-casting group, no lamps
  };
  // The draws for a view: the tiles for which `tile_seen(bounds)` holds of
  // cells for which `seen(bounds)` does, near to far from `eye` by cell, and
  // the lamps of each (`lamps(bounds)`, a mask, of a tile).
  template <class Seen, class TileSeen, class Lamps>
  void gather(const glm::vec3& eye, Seen&& seen, TileSeen&& tile_seen, Lamps&& lamps, Split split,
              std::vector<Draw>& out) const {
    const bool shadow_casters = split == Split::shadow_casters;
    visible_.clear();
    for (std::size_t i = 0; i < cells_.size(); ++i) {
      const Cell& c = cells_[i];
      if (!seen(c.bounds)) continue;
      const float distance = glm::distance(glm::clamp(eye, c.bounds.min, c.bounds.max), eye);
      for (std::size_t k = 0; k < c.pieces.size(); ++k) {
        const Piece& p = c.pieces[k];
        if (shadow_casters && !groups_[p.group].cast_shadows) continue;
        if (!tile_seen(p.bounds)) continue;
        visible_.push_back({distance, i, k, shadow_casters ? std::uint8_t{0} : static_cast<std::uint8_t>(lamps(p.bounds))});
      }
    }
    collect(split, out);
  }
  // Every tile of the last gather in one draw, near to far (a depth-only
  // pass over what the view's draws cover).
  void last_as_one(Draw& out) const;

 private:
  struct Group {
    const platform::Material* material;
    bool receive_shadows, cast_shadows;
  };
  struct Piece {  // one tile of one group
    std::size_t group;  // index into groups_
    GLsizei count;
    std::size_t first_index;
    platform::Bounds bounds;
  };
  struct Cell {
    platform::StaticBatch::Key key;
    std::uint64_t revision = 0;
    platform::Bounds bounds;
    std::size_t first_vertex = 0, vertex_count = 0;  // its range of the vertex buffer
    std::vector<Piece> pieces;
  };

  void collect(Split split, std::vector<Draw>& out) const;

  GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
  std::vector<Group> groups_;
  std::vector<Cell> cells_;
  std::vector<std::pair<platform::StaticBatch::Key, std::uint64_t>> revisions_;  // what is uploaded
  struct Visible {
    float distance;  // of its cell
    std::size_t cell, piece;
    std::uint8_t lamps;
    bool operator<(const Visible& o) const {
      if (distance != o.distance) return distance < o.distance;
      return cell != o.cell ? cell < o.cell : piece < o.piece;
    }
  };
  mutable std::vector<Visible> visible_;
};

}  // namespace curbside::app
