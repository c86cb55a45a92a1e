#include "platform/render/Mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <mutex>
#include <numbers>
#include <string>
#include <unordered_map>

#include "platform/core/Fault.h"

namespace platform {

PartShape MeshPart::shape_kind() const {
  if (shape == "box") return PartShape::box;
  if (shape == "plane") return PartShape::plane;
  if (shape == "wedge") return PartShape::wedge;
  if (shape == "cylinder") return PartShape::cylinder;
  if (shape == "sphere") return PartShape::sphere;
  throw Fault("unknown mesh part shape \"" + shape + "\"");
}

std::size_t MeshData::triangle_count() const {
  std::size_t n = 0;
  for (const auto& s : submeshes) n += s.indices.size() / 3;
  return n;
}

namespace {

constexpr float pi = std::numbers::pi_v<float>;

// Triangles of one part in its own unit space, each vertex with the outward
// normal it should show. `scale` is the part's size: a quad longer than
// max_quad_edge under it is laid as a grid of smaller ones.
struct Shape {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
  Vec3 scale{1.0f};

  std::uint32_t vertex(Vec3 p, Vec3 n, Vec2 uv) {
    vertices.push_back({p, n, uv});
    return static_cast<std::uint32_t>(vertices.size() - 1);
  }
  void tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) { indices.insert(indices.end(), {a, b, c}); }
  // A flat quad p0 p1 p2 p3 (in order around its edge), with uv 0..1 from
  // p0 along p1 and p3; a long one in pieces on the same picture.
  void quad(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, Vec3 n) {
    const auto pieces = [&](Vec3 edge) {
      const float length = glm::length(edge * scale);
      return std::clamp(static_cast<int>(std::ceil(length / MeshData::max_quad_edge - 1e-4f)), 1, 256);
    };
    const int nu = pieces(p1 - p0), nv = pieces(p3 - p0);
    for (int j = 0; j < nv; ++j)
      for (int i = 0; i < nu; ++i) {
        const auto corner = [&](int di, int dj) {
          const float u = static_cast<float>(i + di) / static_cast<float>(nu);
          const float v = static_cast<float>(j + dj) / static_cast<float>(nv);
          const Vec3 p = glm::mix(glm::mix(p0, p1, u), glm::mix(p3, p2, u), v);
          return vertex(p, n, {u, v});
        };
        const auto a = corner(0, 0), b = corner(1, 0), c = corner(1, 1), d = corner(0, 1);
        tri(a, b, c);
        tri(a, c, d);
      }
  }
};

// Both sides of an axis use one corner order, so one of them winds outward until build_mesh swaps
// it. For axis 0, side 1, the corners start (0.5, -0.5, -0.5), (0.5, 0.5, -0.5), (0.5, 0.5, 0.5),
// whose cross product is (1, 0, 0), the same way as the normal.
void make_box(Shape& s) {
  for (int axis = 0; axis < 3; ++axis) {
    for (float side : {-1.0f, 1.0f}) {
      Vec3 n(0.0f);
      n[axis] = side;
      Vec3 u(0.0f), v(0.0f);
      u[(axis + 1) % 3] = 0.5f;
      v[(axis + 2) % 3] = 0.5f;
      const Vec3 c = n * 0.5f;
      s.quad(c - u - v, c + u - v, c + u + v, c - u + v, n);
    }
  }
}

void make_plane(Shape& s) {
  s.quad({-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, 1, 0});
}

void make_wedge(Shape& s) {
  const Vec3 bbl(-0.5f, -0.5f, -0.5f), bbr(0.5f, -0.5f, -0.5f);
  const Vec3 btl(-0.5f, 0.5f, -0.5f), btr(0.5f, 0.5f, -0.5f);
  const Vec3 fbl(-0.5f, -0.5f, 0.5f), fbr(0.5f, -0.5f, 0.5f);
  s.quad(bbl, bbr, fbr, fbl, {0, -1, 0});
  s.quad(bbl, bbr, btr, btl, {0, 0, -1});
  s.quad(btl, btr, fbr, fbl, glm::normalize(Vec3(0, 1, 1)));
  const Vec3 left(-1, 0, 0), right(1, 0, 0);
  s.tri(s.vertex(bbl, left, {0, 0}), s.vertex(btl, left, {0, 1}), s.vertex(fbl, left, {1, 0}));
  s.tri(s.vertex(bbr, right, {0, 0}), s.vertex(btr, right, {0, 1}), s.vertex(fbr, right, {1, 0}));
}

void make_cylinder(Shape& s, int segments) {
  const Vec3 up(0, 1, 0), down(0, -1, 0);
  const auto top_center = s.vertex({0, 0.5f, 0}, up, {0.5f, 0.5f});
  const auto bottom_center = s.vertex({0, -0.5f, 0}, down, {0.5f, 0.5f});
  for (int i = 0; i < segments; ++i) {
    const float a0 = 2.0f * pi * static_cast<float>(i) / static_cast<float>(segments);
    const float a1 = 2.0f * pi * static_cast<float>(i + 1) / static_cast<float>(segments);
    const Vec3 r0(std::cos(a0), 0, std::sin(a0)), r1(std::cos(a1), 0, std::sin(a1));
    const float u0 = static_cast<float>(i) / static_cast<float>(segments);
    // The last segment ends at u = 1; wrapping to 0 would run the whole picture backwards across
    // one panel.
    const float u1 = static_cast<float>(i + 1) / static_cast<float>(segments);
    const auto a = s.vertex(r0 * 0.5f + Vec3(0, -0.5f, 0), r0, {u0, 0});
    const auto b = s.vertex(r1 * 0.5f + Vec3(0, -0.5f, 0), r1, {u1, 0});
    const auto c = s.vertex(r1 * 0.5f + Vec3(0, 0.5f, 0), r1, {u1, 1});
    const auto d = s.vertex(r0 * 0.5f + Vec3(0, 0.5f, 0), r0, {u0, 1});
    s.tri(a, b, c);
    s.tri(a, c, d);
    const Vec2 cap0 = Vec2(r0.x, r0.z) * 0.5f + 0.5f, cap1 = Vec2(r1.x, r1.z) * 0.5f + 0.5f;
    // The caps have rim vertices of their own with up or down normals; sharing the side's radial
    // ones would shade the edge as if it were round.
    s.tri(top_center, s.vertex(r0 * 0.5f + Vec3(0, 0.5f, 0), up, cap0),
          s.vertex(r1 * 0.5f + Vec3(0, 0.5f, 0), up, cap1));
    s.tri(bottom_center, s.vertex(r0 * 0.5f + Vec3(0, -0.5f, 0), down, cap0),
          s.vertex(r1 * 0.5f + Vec3(0, -0.5f, 0), down, cap1));
  }
}

void make_sphere(Shape& s, int segments) {
  // With 3 segments, 3 / 2 gives 1, and a single band from pole to pole would have no area, so
  // there are at least two.
  const int rings = std::max(2, segments / 2);
  const std::uint32_t first = static_cast<std::uint32_t>(s.vertices.size());
  for (int j = 0; j <= rings; ++j) {
    const float theta = pi * static_cast<float>(j) / static_cast<float>(rings);
    // The last column repeats the first one's position with u = 1 to close the picture at the
    // seam, so a ring has segments + 1 vertices, the stride at() uses.
    for (int i = 0; i <= segments; ++i) {
      const float phi = 2.0f * pi * static_cast<float>(i) / static_cast<float>(segments);
      const Vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
      s.vertex(n * 0.5f, n, {static_cast<float>(i) / static_cast<float>(segments),
                             1.0f - static_cast<float>(j) / static_cast<float>(rings)});
    }
  }
  const auto at = [&](int j, int i) { return first + static_cast<std::uint32_t>(j * (segments + 1) + i); };
  for (int j = 0; j < rings; ++j)
    for (int i = 0; i < segments; ++i) {
      s.tri(at(j, i), at(j + 1, i), at(j + 1, i + 1));
      s.tri(at(j, i), at(j + 1, i + 1), at(j, i + 1));
    }
}

// Maps normals under a matrix that may scale unevenly, mirror, or flatten
// one axis (a plane with a zero height): the cofactor matrix stays defined
// where the inverse does not.
glm::mat3 normal_matrix(const glm::mat3& m) {
  glm::mat3 cof(glm::cross(m[1], m[2]), glm::cross(m[2], m[0]), glm::cross(m[0], m[1]));
  // Mirroring flips the sign of the cofactors, which would leave the normals pointing inward.
  return glm::determinant(m) < 0.0f ? -cof : cof;
}

// The triangles come out with three corners each; corners that match
// exactly (place, normal and uv) are stored once.
void share_corners(SubMesh& sub) {
  using Bits = std::array<std::uint32_t, sizeof(MeshVertex) / 4>;
  static_assert(sizeof(MeshVertex) == sizeof(Bits), "a vertex is eight floats");
  struct Hash {
    std::size_t operator()(const Bits& b) const {
      std::size_t h = 0;
      for (std::uint32_t w : b) h = h * 0x9e3779b97f4a7c15ull + w;
      return h;
    }
  };
  std::unordered_map<Bits, std::uint32_t, Hash> seen;
  seen.reserve(sub.vertices.size());
  std::vector<MeshVertex> kept;
  for (std::uint32_t& index : sub.indices) {
    Bits bits;
    std::memcpy(bits.data(), &sub.vertices[index], sizeof bits);
    const auto [it, fresh] = seen.try_emplace(bits, static_cast<std::uint32_t>(kept.size()));
    if (fresh) kept.push_back(sub.vertices[index]);
    index = it->second;
  }
  sub.vertices = std::move(kept);
}

}  // namespace

MeshData build_mesh(const std::vector<MeshPart>& parts) {
  std::map<int, SubMesh> by_material;
  for (const auto& part : parts) {
    PartShape kind;
    if (!guarded("mesh part", [&] { kind = part.shape_kind(); })) continue;
    Shape s;
    s.scale = glm::abs(part.size);
    const int segments = std::clamp(part.segments, 3, 128);
    switch (kind) {
      case PartShape::box: make_box(s); break;
      case PartShape::plane: make_plane(s); break;
      case PartShape::wedge: make_wedge(s); break;
      case PartShape::cylinder: make_cylinder(s, segments); break;
      case PartShape::sphere: make_sphere(s, segments); break;
    }
    const Mat4 m = glm::translate(Mat4(1.0f), part.position) * glm::mat4_cast(quat_from_euler_degrees(part.rotation)) *
                   glm::scale(Mat4(1.0f), part.size);
    const glm::mat3 nm = normal_matrix(glm::mat3(m));
    SubMesh& sub = by_material[part.material];
    sub.material = part.material;
    for (std::size_t t = 0; t + 2 < s.indices.size(); t += 3) {
      MeshVertex v[3];
      for (int k = 0; k < 3; ++k) {
        v[k] = s.vertices[s.indices[t + static_cast<std::size_t>(k)]];
        v[k].position = Vec3(m * Vec4(v[k].position, 1.0f));
        const Vec3 n = nm * v[k].normal;
        const float len = glm::length(n);
        v[k].normal = len > 1e-12f ? n / len : Vec3(0, 1, 0);
      }
      const Vec3 face = glm::cross(v[1].position - v[0].position, v[2].position - v[0].position);
      if (glm::length(face) < 1e-12f) continue;  // flattened away
      if (glm::dot(face, v[0].normal + v[1].normal + v[2].normal) > 0.0f) std::swap(v[1], v[2]);
      for (auto& vert : v) {
        sub.indices.push_back(static_cast<std::uint32_t>(sub.vertices.size()));
        sub.vertices.push_back(vert);
      }
    }
  }
  MeshData out;
  bool first = true;
  for (auto& [index, sub] : by_material) {
    share_corners(sub);
    sub.vertices.shrink_to_fit();
    sub.indices.shrink_to_fit();
  }
  for (auto& [index, sub] : by_material) {
    if (sub.indices.empty()) continue;
    for (const auto& v : sub.vertices) {
      out.bounds.min = first ? v.position : glm::min(out.bounds.min, v.position);
      out.bounds.max = first ? v.position : glm::max(out.bounds.max, v.position);
      first = false;
    }
    out.submeshes.push_back(std::move(sub));
  }
  return out;
}

namespace {

// What tells two part lists apart: every field of every part, byte for byte.
std::string parts_key(const std::vector<MeshPart>& parts) {
  std::string key;
  for (const MeshPart& p : parts) {
    const float numbers[9] = {p.position.x, p.position.y, p.position.z, p.rotation.x, p.rotation.y,
                              p.rotation.z, p.size.x,     p.size.y,     p.size.z};
    const int whole[2] = {p.material, p.segments};
    key.append(reinterpret_cast<const char*>(numbers), sizeof numbers);
    key.append(reinterpret_cast<const char*>(whole), sizeof whole);
    key.append(p.shape);
    key.push_back('\0');
  }
  return key;
}

}  // namespace

std::shared_ptr<const MeshData> shared_mesh(const std::vector<MeshPart>& parts) {
  static std::mutex lock;
  static std::unordered_map<std::string, std::weak_ptr<const MeshData>> built;
  static std::size_t prune_at = 64;
  std::string key = parts_key(parts);
  const std::lock_guard<std::mutex> hold(lock);
  std::weak_ptr<const MeshData>& slot = built[key];
  if (auto mesh = slot.lock()) return mesh;
  auto mesh = std::make_shared<const MeshData>(build_mesh(parts));
  slot = mesh;
  // Meshes nobody holds any more leave the table now and then.
  if (built.size() >= prune_at) {
    std::erase_if(built, [](const auto& entry) { return entry.second.expired(); });
    prune_at = std::max<std::size_t>(64, built.size() * 2);
  }
  return mesh;
}

Bounds transform_bounds(const Bounds& local, const Mat4& matrix) {
  Bounds out;
  // Each bit of i picks max or min on one axis: 5 takes max x, min y, max z. Under rotation any
  // corner may become the extreme one, so all eight are tried.
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner((i & 1) ? local.max.x : local.min.x, (i & 2) ? local.max.y : local.min.y,
                      (i & 4) ? local.max.z : local.min.z);
    const Vec3 p = Vec3(matrix * Vec4(corner, 1.0f));
    out.min = i == 0 ? p : glm::min(out.min, p);
    out.max = i == 0 ? p : glm::max(out.max, p);
  }
  return out;
}

}  // namespace platform
