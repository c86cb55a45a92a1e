#pragma once
// The town's still objects merged into a few big meshes, so a frame draws a
// few hundred batches instead of one call per part. The renderer shows it
// every frame's enabled mesh drawers with their world matrices (observe).
// The drawers of a scene's first frame join the batch of their cell (a
// square of `cell_size` metres on the ground, by the centre of its bounds)
// at once: until the town was merged, a software GPU kept tens of megabytes
// for its thousands of single draws. A drawer that appears later, or shows
// again after being hidden, joins once it has kept its place, mesh and
// materials for `settle_frames` frames. A batched
// drawer that moves, changes or goes away leaves its cell for good (it is
// drawn on its own from then on), and the cell is merged again without it.
// Transparent parts are never batched (they are sorted one by one).
//
// A cell holds one group per material and shadow flags, with the triangles
// in world space (normals turned with the inverse transpose; mirrored
// transforms have their triangles' winding reversed, so the front face stays
// the same). A group's triangles are laid out tile by tile (squares of
// `tile_size` metres, by each triangle's centre), each tile with its own
// bounds: the renderer culls and picks lamps per tile.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/Bounds.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/Mesh.h"

namespace platform {

class Material;
class MeshDrawer;

class StaticBatch {
 public:
  static constexpr float cell_size = 50.0f;
  static constexpr float tile_size = 10.0f;
  static constexpr int settle_frames = 30;

  // A run of a group's indices whose triangles lie in one tile.
  struct Tile {
    std::size_t first_index = 0, index_count = 0;
    Bounds bounds;
  };
  struct Group {
    const Material* material = nullptr;
    bool receive_shadows = true;
    bool cast_shadows = true;
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<Tile> tiles;       // cover the indices in order
    std::size_t vertex_count = 0;  // kept when the vertices are released
  };
  struct Cell {
    Bounds bounds;
    std::vector<Group> groups;
    std::uint64_t revision = 0;  // goes up whenever the cell is merged again
    int members = 0;
  };
  struct Key {
    int x = 0, z = 0;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      return std::hash<std::int64_t>()((static_cast<std::int64_t>(k.x) << 32) ^ static_cast<std::uint32_t>(k.z));
    }
  };

  // Takes this frame's enabled drawers (each once) and merges the cells
  // that changed.
  void observe(const std::vector<std::pair<MeshDrawer*, Mat4>>& drawers);
  // Whether the drawer is drawn as part of a cell this frame.
  bool batched(const MeshDrawer* drawer) const;
  const std::unordered_map<Key, Cell, KeyHash>& cells() const { return cells_; }
  // Drops the cells' vertices once the renderer holds its own copy. The
  // groups' indices, sizes, materials and flags stay, so the renderer can
  // lay an unchanged cell out again from its own copy of the vertices.
  void release_vertices();
  // Forgets everything (a new scene).
  void clear();

  static Key cell_of(const Vec3& point);

 private:
  enum class State { settling, batched, dynamic };
  struct Tracked {
    Ref<MeshDrawer> drawer;
    Mat4 model{1.0f};
    std::uint64_t revision = 0;
    std::vector<const Material*> materials;
    State state = State::settling;
    int still_frames = 0;
    Key cell;
    std::uint64_t seen = 0;  // observe() count when last seen
    std::uint64_t order = 0;  // first seen: cells merge their members in this order
  };

  static bool same_matrix(const Mat4& a, const Mat4& b);
  static bool batchable(const MeshDrawer& drawer);
  static std::vector<const Material*> drawn_materials(const MeshDrawer& drawer);
  void join(Tracked& t);
  void leave(Tracked& t);
  void merge(const Key& key);
  static void lay_out_tiles(Group& g);

  std::unordered_map<const MeshDrawer*, Tracked> tracked_;
  std::unordered_map<Key, Cell, KeyHash> cells_;
  std::vector<Key> dirty_;
  std::uint64_t observed_ = 0;
  std::uint64_t revisions_ = 0;
  std::uint64_t arrivals_ = 0;
  bool started_ = false;  // a frame has been observed since clear()
};

}  // namespace platform
