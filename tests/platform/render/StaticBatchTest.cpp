// Still objects merged per cell and material; moving, hidden and see-through
// ones drawn on their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/StaticBatch.h"

using namespace platform;

namespace {

class StaticBatching : public ::testing::Test {
 protected:
  StaticBatching() {
    brick->name = "Brick";
    glass->name = "Glass";
    glass->color.a = 0.4f;
  }

  MeshDrawer& add(const std::string& name, Vec3 position, std::shared_ptr<Material> m, Vec3 scale = Vec3(1.0f)) {
    auto& obj = scene.create_object(name);
    obj.transform().set_local_position(position);
    obj.transform().set_local_scale(scale);
    auto& d = obj.add_component<MeshDrawer>();
    d.add_material(std::move(m));
    d.parts.push_back(MeshPart{});
    return d;
  }
  // One frame as the renderer shows it: the enabled drawers in the scene.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      std::vector<std::pair<MeshDrawer*, Mat4>> drawers;
      for (MeshDrawer* d : scene.find_components<MeshDrawer>())
        if (d->enabled()) drawers.emplace_back(d, d->transform().world_matrix());
      batch.observe(drawers);
    }
  }
  std::size_t batched_triangles() const {
    std::size_t n = 0;
    for (const auto& [key, cell] : batch.cells())
      for (const auto& g : cell.groups) n += g.indices.size() / 3;
    return n;
  }

  Engine engine;
  Scene& scene = engine.new_scene();
  std::shared_ptr<Material> brick = std::make_shared<Material>();
  std::shared_ptr<Material> glass = std::make_shared<Material>();
  StaticBatch batch;
};

}  // namespace

TEST_F(StaticBatching, TheFirstFramesObjectsJoinAtOnceLaterOnesOnceSettledEachMergedOnce) {
  MeshDrawer& a = add("A", Vec3(1, 0, 1), brick);
  MeshDrawer& b = add("B", Vec3(10, 0, 5), brick);
  MeshDrawer& far = add("Far", Vec3(120, 0, 1), brick);
  const std::size_t box = a.mesh().triangle_count();

  frames(1);
  for (MeshDrawer* d : {&a, &b, &far}) EXPECT_TRUE(batch.batched(d)) << "there from the scene's first frame";
  ASSERT_EQ(batch.cells().size(), 2u) << "A and B share a cell; Far is two cells away";
  EXPECT_EQ(batched_triangles(), 3 * box) << "every object merged exactly once";

  MeshDrawer& late = add("Late", Vec3(3, 0, 3), brick);
  frames(StaticBatch::settle_frames);
  EXPECT_FALSE(batch.batched(&late)) << "still settling";
  EXPECT_EQ(batched_triangles(), 3 * box);
  frames(1);
  EXPECT_TRUE(batch.batched(&late));
  EXPECT_EQ(batched_triangles(), 4 * box);
  late.object().set_active(false);
  frames(1);

  const auto& near = batch.cells().at(StaticBatch::cell_of(Vec3(1, 0, 1)));
  ASSERT_EQ(near.groups.size(), 1u) << "one group for the one material";
  EXPECT_EQ(near.members, 2);
  for (const MeshDrawer* d : {&a, &b}) {
    const Bounds w = d->world_bounds();
    EXPECT_TRUE(near.bounds.contains(w.min) && near.bounds.contains(w.max)) << "culling by the cell covers its members";
  }
  float min_x = 1e9f, max_x = -1e9f;
  for (const auto& v : near.groups[0].vertices) min_x = std::min(min_x, v.position.x), max_x = std::max(max_x, v.position.x);
  EXPECT_FLOAT_EQ(min_x, 0.5f) << "vertices are in world space";
  EXPECT_FLOAT_EQ(max_x, 10.5f);
}

TEST_F(StaticBatching, MovedHiddenAndSeeThroughObjectsAreDrawnOnTheirOwn) {
  MeshDrawer& stays = add("Stays", Vec3(0, 0, 0), brick);
  MeshDrawer& moves = add("Moves", Vec3(5, 0, 0), brick);
  MeshDrawer& hides = add("Hides", Vec3(8, 0, 0), brick);
  MeshDrawer& window = add("Window", Vec3(3, 0, 0), glass);
  const std::size_t box = stays.mesh().triangle_count();
  frames(StaticBatch::settle_frames + 1);
  EXPECT_FALSE(batch.batched(&window)) << "see-through parts are sorted one by one";
  ASSERT_EQ(batched_triangles(), 3 * box);

  moves.object().transform().set_local_position(Vec3(5, 0, 0.5f));
  hides.object().set_active(false);
  const auto revision = batch.cells().begin()->second.revision;
  frames(1);
  EXPECT_FALSE(batch.batched(&moves));
  EXPECT_FALSE(batch.batched(&hides));
  EXPECT_TRUE(batch.batched(&stays));
  EXPECT_EQ(batched_triangles(), box) << "the cell is merged again without them";
  EXPECT_GT(batch.cells().begin()->second.revision, revision);

  frames(3 * StaticBatch::settle_frames);
  EXPECT_FALSE(batch.batched(&moves)) << "what moved once is drawn on its own for good";
  hides.object().set_active(true);
  frames(StaticBatch::settle_frames + 1);
  EXPECT_TRUE(batch.batched(&hides)) << "shown again and still, it joins again";

  stays.set_shared_material(0, glass);
  frames(1);
  EXPECT_FALSE(batch.batched(&stays)) << "a new material takes it out";
}

TEST_F(StaticBatching, MirroredObjectsKeepTheirFrontFaces) {
  // Triangles wind so that cross(b - a, c - a) points into the shape.
  for (float sx : {1.0f, -1.0f}) {
    SCOPED_TRACE(sx);
    batch.clear();
    Scene& s = engine.new_scene();
    auto& obj = s.create_object("Box");
    obj.transform().set_local_position(Vec3(20, 0, 20));
    obj.transform().set_local_scale(Vec3(sx * 2.0f, 1.0f, 1.0f));
    auto& d = obj.add_component<MeshDrawer>();
    d.add_material(brick);
    d.parts.push_back(MeshPart{});
    for (int i = 0; i <= StaticBatch::settle_frames; ++i) batch.observe({{&d, obj.transform().world_matrix()}});
    ASSERT_EQ(batch.cells().size(), 1u);
    const auto& g = batch.cells().begin()->second.groups.at(0);
    for (std::size_t k = 0; k < g.indices.size(); k += 3) {
      const Vec3 a = g.vertices[g.indices[k]].position, b = g.vertices[g.indices[k + 1]].position,
                 c = g.vertices[g.indices[k + 2]].position;
      const Vec3 outward = (a + b + c) / 3.0f - Vec3(20, 0, 20);
      ASSERT_LT(glm::dot(glm::cross(b - a, c - a), outward), 0.0f) << "triangle " << k / 3;
    }
  }
}

TEST_F(StaticBatching, ACellsTrianglesAreLaidOutTileByTileEachTileWithItsBounds) {
  // A 35 m street from x 0 to 35 and a box: the street's pieces fall in
  // several tiles of its cell, each tile a run of the group's indices.
  MeshDrawer& street = add("Street", {17.5f, 0.0f, 5.0f}, brick);
  street.parts[0].shape = "plane";
  street.parts[0].size = Vec3(35.0f, 1.0f, 4.0f);
  add("Box", {3.0f, 0.5f, 3.0f}, brick);
  frames(1);
  ASSERT_EQ(batch.cells().size(), 1u);
  const StaticBatch::Group& g = batch.cells().begin()->second.groups.at(0);
  ASSERT_GE(g.tiles.size(), 4u);
  std::size_t next = 0;
  for (const StaticBatch::Tile& tile : g.tiles) {
    ASSERT_EQ(tile.first_index, next) << "the tiles cover the indices in order";
    next += tile.index_count;
    // A triangle whose centre is in the square reaches at most a piece's
    // length past it.
    EXPECT_LE(tile.bounds.size().x, StaticBatch::tile_size + 2.0f * MeshData::max_quad_edge);
    EXPECT_LT(tile.bounds.size().x, 35.0f);
    const Bounds around{tile.bounds.min - Vec3(1e-4f), tile.bounds.max + Vec3(1e-4f)};
    std::set<std::pair<int, int>> squares;  // of the triangles' centres
    for (std::size_t k = tile.first_index; k < tile.first_index + tile.index_count; k += 3) {
      Vec3 centre(0.0f);
      for (std::size_t i = 0; i < 3; ++i) {
        const Vec3 p = g.vertices[g.indices[k + i]].position;
        EXPECT_TRUE(around.contains(p));
        centre += p / 3.0f;
      }
      squares.insert({static_cast<int>(std::floor(centre.x / StaticBatch::tile_size)),
                      static_cast<int>(std::floor(centre.z / StaticBatch::tile_size))});
    }
    EXPECT_EQ(squares.size(), 1u) << "one tile's triangles lie in one square";
  }
  EXPECT_EQ(next, g.indices.size());
}
