// Meshes built from parts: winding, normals, bounds.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshDrawer.h"

using namespace platform;

TEST(MeshParts, EveryShapeIsClosedOutwardAndWoundForTheRenderer) {
  struct Case {
    const char* shape;
    bool closed;
  };
  for (Case c : {Case{"box", true}, Case{"wedge", true}, Case{"cylinder", true}, Case{"sphere", true},
                 Case{"plane", false}}) {
    SCOPED_TRACE(c.shape);
    // An uneven size, an offset and a turn together check that winding and unit normals survive
    // the part's transform.
    MeshPart p;
    p.shape = c.shape;
    p.size = Vec3(2.0f, 1.0f, 3.0f);
    p.position = Vec3(5.0f, 0.0f, 0.0f);
    p.rotation = Vec3(0.0f, 30.0f, 0.0f);
    const MeshData m = build_mesh({p});
    ASSERT_EQ(m.submeshes.size(), 1u);
    const auto& s = m.submeshes[0];
    ASSERT_GT(s.indices.size(), 0u);
    // A point inside the solid (the wedge's slope passes through its box's centre).
    Vec3 center(0.0f);
    // The mean of the vertices, needed because the part sits around x = 5 and directions from the
    // origin would say nothing about in and out.
    for (const auto& v : s.vertices) center += v.position / static_cast<float>(s.vertices.size());
    Vec3 area_sum(0.0f);
    for (std::size_t t = 0; t < s.indices.size(); t += 3) {
      const auto& a = s.vertices[s.indices[t]];
      const auto& b = s.vertices[s.indices[t + 1]];
      const auto& cc = s.vertices[s.indices[t + 2]];
      // Its direction follows the winding and its length is twice the triangle's area.
      const Vec3 face = glm::cross(b.position - a.position, cc.position - a.position);
      const Vec3 mid = (a.position + b.position + cc.position) / 3.0f;
      // Counter-clockwise on screen in a left-handed frame: the cross product
      // points into the shape, the normals out of it.
      if (c.closed) {
        ASSERT_LT(glm::dot(face, mid - center), 0.0f) << "triangle " << t / 3;
      }
      // The small negative tolerance lets the plane through, where this product is about zero.
      ASSERT_GT(glm::dot(a.normal, mid - center), -1e-4f) << "triangle " << t / 3;
      ASSERT_NEAR(glm::length(a.normal), 1.0f, 1e-4f);
      area_sum += face;
    }
    if (c.closed) {
      // The face vectors of a closed surface cancel. One triangle missing from the box's 2 by 1
      // side would leave a sum of length 2.
      EXPECT_NEAR(glm::length(area_sum), 0.0f, 1e-3f) << "a closed surface has no net area";
    }
  }
}

TEST(MeshParts, BoundsSubmeshesAndFlatOrBadParts) {
  MeshPart body;
  body.size = Vec3(2.0f, 1.0f, 4.0f);
  body.position = Vec3(0.0f, 0.5f, 0.0f);
  MeshPart floor;
  floor.shape = "plane";
  floor.size = Vec3(10.0f, 0.0f, 10.0f);  // a plane needs no height
  floor.material = 2;
  MeshPart bad;
  // Its material is the default 0, so it would share the body's submesh; the count of 14
  // triangles, not the count of submeshes, shows that it was skipped.
  bad.shape = "teapot";
  const MeshData m = build_mesh({body, floor, bad});
  ASSERT_EQ(m.submeshes.size(), 2u);
  EXPECT_EQ(m.submeshes[0].material, 0);
  // Submeshes exist only for materials in use, so a submesh's index is not its slot: index 1 draws
  // with material 2.
  EXPECT_EQ(m.submeshes[1].material, 2);
  EXPECT_EQ(m.submeshes[1].indices.size(), 6u);
  EXPECT_NEAR(m.submeshes[1].vertices[0].normal.y, 1.0f, 1e-6f);
  // The floor gives x and z from -5 to 5, and the body, 1 high and centred at 0.5, gives y from 0
  // to 1.
  EXPECT_EQ(m.bounds.min, Vec3(-5.0f, 0.0f, -5.0f));
  EXPECT_EQ(m.bounds.max, Vec3(5.0f, 1.0f, 5.0f));
  // 12 for the box and 2 for the plane.
  EXPECT_EQ(m.triangle_count(), 14u);

  // A mirrored part keeps outward normals.
  MeshPart mirrored;
  mirrored.size = Vec3(-1.0f, 1.0f, 1.0f);
  const MeshData mm = build_mesh({mirrored});
  // The box is centred on the origin, so an outward normal makes this product half the side, 0.5.
  for (const auto& v : mm.submeshes[0].vertices) ASSERT_GT(glm::dot(v.normal, v.position), 0.0f);
}

TEST(MeshParts, DrawerBoundsFollowTheObjectAndRebuildOnChange) {
  Engine engine;
  Scene& scene = engine.new_scene();
  auto& obj = scene.create_object("Cone");
  obj.transform().set_local_position(Vec3(10.0f, 0.0f, 0.0f));
  obj.transform().set_local_euler_angles(Vec3(0.0f, 90.0f, 0.0f));
  auto& d = obj.add_component<MeshDrawer>();
  MeshPart p;
  p.size = Vec3(1.0f, 2.0f, 4.0f);
  d.parts.push_back(p);
  const Bounds b = d.world_bounds();
  EXPECT_NEAR(b.min.x, 8.0f, 1e-4f);  // 4 m along z turned onto x
  EXPECT_NEAR(b.max.x, 12.0f, 1e-4f);
  // The width of 1 along x has turned onto z, half to each side.
  EXPECT_NEAR(b.max.z, 0.5f, 1e-4f);

  const auto revision = d.mesh_revision();
  d.parts[0].size = Vec3(1.0f);
  // Writing into parts gives the drawer no sign of the change, so this call must follow it for the
  // mesh to be rebuilt.
  d.mesh_changed();
  EXPECT_GT(d.mesh_revision(), revision);
  // These bounds are the mesh's own, without the object's turn; the old mesh would give 2 here.
  EXPECT_NEAR(d.mesh().bounds.max.z, 0.5f, 1e-6f);
}

TEST(MeshParts, DrawersWithTheSamePartsShareTheirTrianglesUntilOneIsEdited) {
  Engine engine;
  Scene& scene = engine.new_scene();
  MeshPart box;
  box.size = Vec3(1.0f, 2.0f, 3.0f);
  MeshPart cylinder = box;
  cylinder.shape = "cylinder";
  std::vector<MeshDrawer*> drawers;
  for (const MeshPart& p : {box, box, cylinder}) {
    auto& d = scene.create_object("Copy").add_component<MeshDrawer>();
    d.parts.push_back(p);
    drawers.push_back(&d);
  }
  EXPECT_EQ(&drawers[0]->mesh(), &drawers[1]->mesh());
  EXPECT_NE(&drawers[0]->mesh(), &drawers[2]->mesh());
  EXPECT_EQ(drawers[0]->mesh().triangle_count(), 12u);

  // An edited copy gets triangles of its own; the other keeps the old ones.
  drawers[1]->parts[0].size = Vec3(5.0f);
  drawers[1]->mesh_changed();
  EXPECT_NE(&drawers[0]->mesh(), &drawers[1]->mesh());
  EXPECT_NEAR(drawers[1]->mesh().bounds.max.x, 2.5f, 1e-6f);
  EXPECT_NEAR(drawers[0]->mesh().bounds.max.x, 0.5f, 1e-6f);

  // Built again once nobody holds it, from the parts alone.
  const std::shared_ptr<const MeshData> held = shared_mesh({cylinder});
  EXPECT_EQ(held.get(), &drawers[2]->mesh());
  EXPECT_EQ(shared_mesh({cylinder, box})->submeshes.front().vertices.size(),
            held->submeshes.front().vertices.size() + drawers[0]->mesh().submeshes.front().vertices.size());
}

TEST(MeshParts, CornersTheTrianglesShareAreStoredOnce) {
  // A box: six faces of four corners (a face's own normal), two triangles each.
  MeshPart box;
  const MeshData m = build_mesh({box});
  ASSERT_EQ(m.submeshes.size(), 1u);
  const SubMesh& s = m.submeshes[0];
  EXPECT_EQ(s.vertices.size(), 24u);
  ASSERT_EQ(s.indices.size(), 36u);
  for (std::uint32_t i : s.indices) ASSERT_LT(i, s.vertices.size());
  // Every face still has its own corners: no two triangles of different
  // normals share one.
  for (std::size_t t = 0; t < s.indices.size(); t += 3)
    EXPECT_EQ(s.vertices[s.indices[t]].normal, s.vertices[s.indices[t + 2]].normal);
}

TEST(MeshParts, ALongFaceIsLaidInPiecesOnTheSamePicture) {
  // A street 35 m by 4 m: four pieces along it, one across; the uv runs
  // 0..1 over the whole plane as on a single quad.
  MeshPart street;
  street.shape = "plane";
  street.size = Vec3(35.0f, 1.0f, 4.0f);
  const MeshData m = build_mesh({street});
  ASSERT_EQ(m.submeshes.size(), 1u);
  const SubMesh& s = m.submeshes[0];
  EXPECT_EQ(s.indices.size() / 3, 8u);
  EXPECT_EQ(s.vertices.size(), 10u) << "the pieces share their corners";
  for (std::size_t t = 0; t < s.indices.size(); t += 3) {
    float lo = 1e9f, hi = -1e9f;
    for (int k = 0; k < 3; ++k) {
      const MeshVertex& v = s.vertices[s.indices[t + static_cast<std::size_t>(k)]];
      lo = std::min(lo, v.position.x), hi = std::max(hi, v.position.x);
      EXPECT_NEAR(v.uv.x, v.position.x / 35.0f + 0.5f, 1e-5f);
      EXPECT_NEAR(v.uv.y, v.position.z / 4.0f + 0.5f, 1e-5f);
    }
    EXPECT_LE(hi - lo, MeshData::max_quad_edge + 1e-4f);
  }
  EXPECT_FLOAT_EQ(m.bounds.min.x, -17.5f);
  EXPECT_FLOAT_EQ(m.bounds.max.x, 17.5f);
}
