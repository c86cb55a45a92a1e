#pragma once
// The static batch's cells on the GPU, all in one vertex and index buffer,
// so one multi-draw call per material draws every visible cell's part of
// it. Laid out again whole whenever a cell changes (rare: the town stands
// still), the unchanged cells' vertices copied on the GPU from the old
// buffer. gather() collects what a view sees, cell by cell near to far.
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
      counts.push_back(count);
      offsets.push_back(reinterpret_cast<const void*>(first_index * sizeof(std::uint32_t)));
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

  // The draws for a view: cells for which `seen(bounds)` holds, near to far
  // from `eye`; one draw per group (material and shadow flags) and set of
  // lamps (`lamps(bounds)`, a mask, of a cell), or with `shadow_casters` a
  // single draw of every shadow-casting group.
  template <class Seen, class Lamps>
  void gather(const glm::vec3& eye, Seen&& seen, Lamps&& lamps, bool shadow_casters, std::vector<Draw>& out) const {
    visible_.clear();
    for (std::size_t i = 0; i < cells_.size(); ++i)
      if (seen(cells_[i].bounds))
        visible_.push_back({glm::distance(glm::clamp(eye, cells_[i].bounds.min, cells_[i].bounds.max), eye), i,
                            shadow_casters ? std::uint8_t{0} : static_cast<std::uint8_t>(lamps(cells_[i].bounds))});
    collect(shadow_casters, out);
  }

 private:
  struct Group {
    const platform::Material* material;
    bool receive_shadows, cast_shadows;
  };
  struct Piece {
    std::size_t group;  // index into groups_
    GLsizei count;
    std::size_t first_index;
  };
  struct Cell {
    platform::StaticBatch::Key key;
    std::uint64_t revision = 0;
    platform::Bounds bounds;
    std::size_t first_vertex = 0, vertex_count = 0;  // its range of the vertex buffer
    std::vector<Piece> pieces;
  };

  void collect(bool shadow_casters, std::vector<Draw>& out) const;

  GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
  std::vector<Group> groups_;
  std::vector<Cell> cells_;
  std::vector<std::pair<platform::StaticBatch::Key, std::uint64_t>> revisions_;  // what is uploaded
  struct Visible {
    float distance;
    std::size_t cell;
    std::uint8_t lamps;
    bool operator<(const Visible& o) const { return distance != o.distance ? distance < o.distance : cell < o.cell; }
  };
  mutable std::vector<Visible> visible_;
};

}  // namespace curbside::app
