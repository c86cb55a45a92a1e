#pragma once
// Meshes made of simple parts, so cars, cones, barriers, houses and parking
// places need no model files. A part is a box, cylinder, wedge, plane or
// sphere with its own offset, rotation and size inside the object, and the
// index of the material it is drawn with. build_mesh turns the parts into
// triangles, one list per material, for the renderer and for bounds.
//
// Shapes, before the part's size scales them (a unit cube around the origin):
//   box       the cube
//   plane     the square y = 0, facing +y (one-sided)
//   wedge     a ramp: full height at the back (-z), sloping down to the front
//             edge (+z); a right-triangle prism across x
//   cylinder  upright along y, diameter 1, height 1
//   sphere    diameter 1
//
// Triangles wind counter-clockwise on screen as seen from outside under
// left-handed view and projection matrices (glm's ...LH), so the renderer
// keeps OpenGL's default front face. In numbers: cross(b - a, c - a) points
// into the shape.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/Bounds.h"
#include "platform/core/Math.h"

namespace platform {

enum class PartShape { box, plane, wedge, cylinder, sphere };

struct MeshPart {
  std::string shape = "box";
  Vec3 position{0.0f};
  Vec3 rotation{0.0f};  // Euler degrees
  Vec3 size{1.0f};
  int material = 0;     // index into the drawer's material list
  int segments = 16;    // around a cylinder or sphere

  static void fields(FieldList<MeshPart>& f) {
    f.add("shape", &MeshPart::shape);
    f.add("position", &MeshPart::position);
    f.add("rotation", &MeshPart::rotation);
    f.add("size", &MeshPart::size);
    f.add("material", &MeshPart::material);
    f.add("segments", &MeshPart::segments);
  }

  PartShape shape_kind() const;  // Fault for an unknown shape name
};

struct MeshVertex {
  Vec3 position{0.0f};
  Vec3 normal{0.0f, 1.0f, 0.0f};
  Vec2 uv{0.0f};
};

// The triangles of one material.
struct SubMesh {
  int material = 0;
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;  // three per triangle
};

struct MeshData {
  // Flat faces longer than this are built of smaller quads on the same
  // picture, so a long street is culled and lit piece by piece.
  static constexpr float max_quad_edge = 10.0f;

  std::vector<SubMesh> submeshes;  // by increasing material index
  Bounds bounds;                   // in the object's local space
  std::size_t triangle_count() const;
};

// A part with an unknown shape is skipped and reported as a fault.
MeshData build_mesh(const std::vector<MeshPart>& parts);

// The mesh of these parts, built once and shared by every caller with the
// same parts while any of them holds it (a town's copies of a template share
// one set of triangles).
std::shared_ptr<const MeshData> shared_mesh(const std::vector<MeshPart>& parts);

// The world-axis-aligned box around a local box under a transform.
Bounds transform_bounds(const Bounds& local, const Mat4& matrix);

}  // namespace platform
