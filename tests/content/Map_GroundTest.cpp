// The driving scene's ground: the grass lies only where nothing else covers
// it, so a frame does not draw it under the roads. These are the faults a
// change to the map tools can bring in: a hole where neither grass nor road
// lies, a seam where the grass stops flush with the sidewalk instead of
// reaching under it, and a piece of grass whose picture does not line up
// with its neighbours'.
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "support/Temp_Folder.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshDrawer.h"
#include "platform/store/PreferenceStore.h"

namespace {

using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;
using platform::Vec4;

// How far the grass reaches, at the least, under whatever lies at its edge.
constexpr float Tuck = 0.25f;
// The grass's shared material: one plane of it over the whole ground is
// the look every piece of grass must match.
const char* const Grass = "Map/Materials/Grass";

struct Triangle {
  Vec2 a, b, c;  // on the ground plane (x, z)
  bool contains(Vec2 p) const {
    const auto side = [](Vec2 u, Vec2 v, Vec2 q) { return (v.x - u.x) * (q.y - u.y) - (v.y - u.y) * (q.x - u.x); };
    const float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
    return !((d1 < 0 || d2 < 0 || d3 < 0) && (d1 > 0 || d2 > 0 || d3 > 0));
  }
};

struct Rect {
  Vec2 lo, hi;
  bool contains(Vec2 p) const { return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y; }
};

class Map_Ground : public ::testing::Test {
 protected:
  Map_Ground() {
    store.open(folder.path() / "save");
    store.set_int("is_Tutorial_played_new", 1);
    EXPECT_TRUE(engine.load_scene_now("Map"));
    ground = engine.scene().find_path("/Town/Ground");
    if (!ground || !ground->get_component<platform::MeshDrawer>()) throw std::runtime_error("no /Town/Ground drawer");
    grass = ground->get_component<platform::MeshDrawer>();
    const platform::Bounds b = grass->world_bounds();
    extent = {{b.min.x, b.min.z}, {b.max.x, b.max.z}};
    const glm::mat4 m = ground->transform().world_matrix();
    for (const auto& part : grass->parts) {
      const Vec3 c = Vec3(m * Vec4(part.position, 1.0f)), half = glm::abs(part.size) * 0.5f;
      pieces.push_back({{c.x - half.x, c.z - half.z}, {c.x + half.x, c.z + half.z}});
    }
    // Whatever else lies on the ground, facing up, in the town.
    for (auto* d : engine.scene().find_path("/Town")->get_components_in_children<platform::MeshDrawer>()) {
      if (d == grass) continue;
      const glm::mat4 w = d->object().transform().world_matrix();
      for (const auto& sub : d->mesh().submeshes)
        for (std::size_t t = 0; t + 2 < sub.indices.size(); t += 3) {
          Vec3 p[3];
          for (int k = 0; k < 3; ++k) p[k] = Vec3(w * Vec4(sub.vertices[sub.indices[t + static_cast<std::size_t>(k)]].position, 1.0f));
          const Vec3 n = glm::cross(p[1] - p[0], p[2] - p[0]);
          if (std::abs(n.y) < 0.99f * glm::length(n) || std::max({p[0].y, p[1].y, p[2].y}) > 0.2f) continue;
          add_cover({{p[0].x, p[0].z}, {p[1].x, p[1].z}, {p[2].x, p[2].z}});
        }
    }
  }

  // Covered by anything but grass piece `skip` (-1: by anything).
  bool covered(Vec2 p, int skip = -1) const {
    for (int i = 0; i < static_cast<int>(pieces.size()); ++i)
      if (i != skip && pieces[static_cast<std::size_t>(i)].contains(p)) return true;
    const int bx = bin_of(p.x), bz = bin_of(p.y);
    if (bx < 0 || bz < 0 || bx >= Bins || bz >= Bins) return false;
    for (int t : bins[static_cast<std::size_t>(bx * Bins + bz)])
      if (covers[static_cast<std::size_t>(t)].contains(p)) return true;
    return false;
  }

  static constexpr int Bins = 64;
  static constexpr float Bin_Size = 8.0f, Bin_Origin = -256.0f;
  static int bin_of(float v) { return static_cast<int>(std::floor((v - Bin_Origin) / Bin_Size)); }
  void add_cover(const Triangle& t) {
    covers.push_back(t);
    const Vec2 lo = glm::min(t.a, glm::min(t.b, t.c)), hi = glm::max(t.a, glm::max(t.b, t.c));
    for (int x = std::max(0, bin_of(lo.x)); x <= std::min(Bins - 1, bin_of(hi.x)); ++x)
      for (int z = std::max(0, bin_of(lo.y)); z <= std::min(Bins - 1, bin_of(hi.y)); ++z)
        bins[static_cast<std::size_t>(x * Bins + z)].push_back(static_cast<int>(covers.size() - 1));
  }

  test::Temp_Folder folder{"curbside-ground"};
  platform::Engine engine{platform::EngineConfig{CURBSIDE_SOURCE_DIR "/content", 2}};
  platform::PreferenceStore& store = engine.store();
  SceneObject* ground = nullptr;
  platform::MeshDrawer* grass = nullptr;
  Rect extent;
  std::vector<Rect> pieces;
  std::vector<Triangle> covers;
  std::vector<std::vector<int>> bins = std::vector<std::vector<int>>(Bins * Bins);
};

TEST_F(Map_Ground, EveryPointIsCoveredAndTheGrassReachesUnderWhatLiesAtItsEdges) {
  ASSERT_FALSE(pieces.empty());
  int holes = 0;
  for (float x = extent.lo.x + 0.5f; x < extent.hi.x; x += 1.0f)
    for (float z = extent.lo.y + 0.5f; z < extent.hi.y; z += 1.0f)
      if (!covered({x, z}) && ++holes <= 5) ADD_FAILURE() << "nothing covers the ground at " << x << ", " << z;
  EXPECT_EQ(holes, 0);

  // Along each piece's edges (but the ground's own): just outside, something
  // covers the ground; a tuck inside, something else covers this piece.
  int seams = 0;
  for (int i = 0; i < static_cast<int>(pieces.size()); ++i) {
    const Rect& r = pieces[static_cast<std::size_t>(i)];
    for (int axis = 0; axis < 2; ++axis)
      for (int side = 0; side < 2; ++side) {
        const float at = side ? r.hi[axis] : r.lo[axis], out = side ? 1.0f : -1.0f;
        if (std::abs(at - (side ? extent.hi[axis] : extent.lo[axis])) < 1e-3f) continue;
        const int other = 1 - axis;
        for (float t = r.lo[other] + 0.25f; t < r.hi[other]; t += 0.5f) {
          Vec2 outside, inside;
          outside[axis] = at + 0.05f * out, inside[axis] = at - Tuck * out;
          outside[other] = inside[other] = t;
          if ((!covered(outside) || !covered(inside, i)) && ++seams <= 5)
            ADD_FAILURE() << "grass piece " << i << " ends at " << (axis ? "z " : "x ") << at << " without reaching "
                          << Tuck << " m under its neighbour, at " << (axis ? "x " : "z ") << t;
        }
      }
  }
  EXPECT_EQ(seams, 0);
}

TEST_F(Map_Ground, EveryPieceOfGrassLooksAsOnePlaneOfTheSharedGrassOverTheWholeGround) {
  const auto shared = platform::Material::load(engine.resources(), Grass);
  ASSERT_NE(shared, nullptr);
  // One plane of the shared grass over the ground repeats its picture every `tile` metres, from the ground's corner.
  const Vec2 tile = (extent.hi - extent.lo) / shared->texture_scale;
  const glm::mat4 m = ground->transform().world_matrix();
  for (const auto& sub : grass->mesh().submeshes) {
    const platform::Material* look = grass->drawn_material(sub.material);
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->texture, shared->texture);
    EXPECT_EQ(look->color, shared->color);
    EXPECT_EQ(look->smoothness, shared->smoothness);
    EXPECT_EQ(look->shader, shared->shader);
    for (std::size_t t = 0; t + 2 < sub.indices.size(); t += 3) {
      // Where the picture is at each corner, less where it is on the one plane: a
      // whole number of repeats, the same at the three corners.
      Vec2 shift[3];
      for (int k = 0; k < 3; ++k) {
        const auto& v = sub.vertices[sub.indices[t + static_cast<std::size_t>(k)]];
        const Vec3 p = Vec3(m * Vec4(v.position, 1.0f));
        shift[k] = v.uv * look->texture_scale - (Vec2(p.x, p.z) - extent.lo) / tile;
      }
      for (int axis = 0; axis < 2; ++axis) {
        const float whole = std::round(shift[0][axis]);
        for (int k = 0; k < 3; ++k)
          EXPECT_NEAR(shift[k][axis], whole, 1e-3f) << "material " << sub.material << ", triangle " << t / 3;
      }
    }
  }
}

}  // namespace
