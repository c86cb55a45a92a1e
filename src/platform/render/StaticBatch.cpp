#include "platform/render/StaticBatch.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_inverse.hpp>

#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshDrawer.h"

namespace platform {

StaticBatch::Key StaticBatch::cell_of(const Vec3& point) {
  return {static_cast<int>(std::floor(point.x / cell_size)), static_cast<int>(std::floor(point.z / cell_size))};
}

bool StaticBatch::same_matrix(const Mat4& a, const Mat4& b) {
  for (int c = 0; c < 4; ++c)
    if (a[c] != b[c]) return false;
  return true;
}

bool StaticBatch::batchable(const MeshDrawer& drawer) {
  if (drawer.parts.empty()) return false;
  for (const auto& sub : drawer.mesh().submeshes) {
    const Material* m = drawer.drawn_material(sub.material);
    if (!m || m->shader_kind() == ShaderKind::transparent || m->color.a < 0.999f) return false;
  }
  return true;
}

std::vector<const Material*> StaticBatch::drawn_materials(const MeshDrawer& drawer) {
  std::vector<const Material*> out;
  for (const auto& sub : drawer.mesh().submeshes) out.push_back(drawer.drawn_material(sub.material));
  return out;
}

void StaticBatch::clear() {
  tracked_.clear();
  cells_.clear();
  dirty_.clear();
  started_ = false;
}

bool StaticBatch::batched(const MeshDrawer* drawer) const {
  auto it = tracked_.find(drawer);
  return it != tracked_.end() && it->second.state == State::batched && it->second.drawer.get() == drawer;
}

void StaticBatch::release_vertices() {
  for (auto& [key, cell] : cells_)
    for (Group& g : cell.groups) std::vector<MeshVertex>().swap(g.vertices);
}

void StaticBatch::join(Tracked& t) {
  t.state = State::batched;
  t.cell = cell_of(t.drawer->world_bounds().center());
  dirty_.push_back(t.cell);
}

void StaticBatch::leave(Tracked& t) {
  if (t.state == State::batched) dirty_.push_back(t.cell);
}

void StaticBatch::observe(const std::vector<std::pair<MeshDrawer*, Mat4>>& drawers) {
  ++observed_;
  const bool first_frame = !started_;
  started_ = true;
  for (const auto& [d, model] : drawers) {
    auto [it, fresh] = tracked_.try_emplace(d);
    Tracked& t = it->second;
    if (!fresh && t.drawer.get() != d) {
      // A new drawer where a destroyed one was.
      leave(t);
      fresh = true;
    }
    if (fresh) {
      t = Tracked{};
      t.drawer.reset(d);
      t.model = model;
      t.revision = d->mesh_revision();
      t.materials = drawn_materials(*d);
      t.state = batchable(*d) ? State::settling : State::dynamic;
      t.seen = observed_;
      t.order = ++arrivals_;
      if (first_frame && t.state == State::settling) join(t);
      continue;
    }
    const bool back = t.seen + 1 != observed_;  // was away (disabled) for a while
    t.seen = observed_;
    if (t.state == State::dynamic) continue;
    bool changed = !same_matrix(model, t.model) || d->mesh_revision() != t.revision;
    if (!changed) {
      const auto& subs = d->mesh().submeshes;
      changed = subs.size() != t.materials.size();
      for (std::size_t i = 0; !changed && i < subs.size(); ++i)
        changed = d->drawn_material(subs[i].material) != t.materials[i];
    }
    if (changed) {
      leave(t);
      t.state = State::dynamic;
      continue;
    }
    if (back) t.still_frames = 0;
    if (t.state == State::settling && ++t.still_frames >= settle_frames) join(t);
  }
  // Drawers not shown this frame leave their cells; destroyed ones are forgotten.
  for (auto it = tracked_.begin(); it != tracked_.end();) {
    Tracked& t = it->second;
    if (t.seen == observed_) {
      ++it;
      continue;
    }
    leave(t);
    if (t.state == State::batched) t.state = State::settling;
    t.still_frames = 0;
    if (!t.drawer.valid()) it = tracked_.erase(it);
    else ++it;
  }
  std::sort(dirty_.begin(), dirty_.end(), [](const Key& a, const Key& b) { return a.x != b.x ? a.x < b.x : a.z < b.z; });
  dirty_.erase(std::unique(dirty_.begin(), dirty_.end()), dirty_.end());
  for (const Key& k : dirty_) merge(k);
  dirty_.clear();
}

void StaticBatch::lay_out_tiles(Group& g) {
  struct Triangle {
    Key tile;
    std::size_t at;  // first index
  };
  std::vector<Triangle> triangles;
  triangles.reserve(g.indices.size() / 3);
  for (std::size_t k = 0; k + 2 < g.indices.size(); k += 3) {
    const Vec3 centre =
        (g.vertices[g.indices[k]].position + g.vertices[g.indices[k + 1]].position + g.vertices[g.indices[k + 2]].position) /
        3.0f;
    triangles.push_back({{static_cast<int>(std::floor(centre.x / tile_size)), static_cast<int>(std::floor(centre.z / tile_size))}, k});
  }
  // Stable: inside a tile the triangles keep the order they were merged in.
  std::stable_sort(triangles.begin(), triangles.end(), [](const Triangle& a, const Triangle& b) {
    return a.tile.x != b.tile.x ? a.tile.x < b.tile.x : a.tile.z < b.tile.z;
  });
  std::vector<std::uint32_t> indices;
  indices.reserve(g.indices.size());
  g.tiles.clear();
  for (std::size_t t = 0; t < triangles.size(); ++t) {
    if (t == 0 || !(triangles[t].tile == triangles[t - 1].tile)) g.tiles.push_back({indices.size(), 0, {}});
    Tile& tile = g.tiles.back();
    for (std::size_t k = 0; k < 3; ++k) {
      const std::uint32_t index = g.indices[triangles[t].at + k];
      const Vec3& p = g.vertices[index].position;
      tile.bounds = tile.index_count == 0 ? Bounds{p, p} : Bounds{glm::min(tile.bounds.min, p), glm::max(tile.bounds.max, p)};
      indices.push_back(index);
      ++tile.index_count;
    }
  }
  g.indices = std::move(indices);
}

void StaticBatch::merge(const Key& key) {
  Cell cell;
  constexpr float inf = std::numeric_limits<float>::infinity();
  cell.bounds = {Vec3(inf), Vec3(-inf)};
  std::vector<Tracked*> members;
  for (auto& [ptr, t] : tracked_)
    if (t.state == State::batched && t.cell == key) members.push_back(&t);
  std::sort(members.begin(), members.end(), [](const Tracked* a, const Tracked* b) { return a->order < b->order; });
  // The group of each member's submesh, first with its size, so each
  // group's arrays are allocated once at their full size.
  const auto group_of = [&](const Tracked& t, const MeshDrawer& d, std::size_t i) {
    auto g = std::find_if(cell.groups.begin(), cell.groups.end(), [&](const Group& x) {
      return x.material == t.materials[i] && x.receive_shadows == d.receive_shadows && x.cast_shadows == d.cast_shadows;
    });
    if (g == cell.groups.end()) {
      cell.groups.push_back({t.materials[i], d.receive_shadows, d.cast_shadows, {}, {}, {}, 0});
      g = cell.groups.end() - 1;
    }
    return static_cast<std::size_t>(g - cell.groups.begin());
  };
  std::vector<std::pair<std::size_t, std::size_t>> sizes;  // vertices, indices by group
  for (Tracked* member : members) {
    const MeshDrawer* d = member->drawer.get();
    if (!d) continue;
    const auto& subs = d->mesh().submeshes;
    for (std::size_t i = 0; i < subs.size(); ++i) {
      const std::size_t g = group_of(*member, *d, i);
      if (sizes.size() <= g) sizes.resize(g + 1);
      sizes[g].first += subs[i].vertices.size();
      sizes[g].second += subs[i].indices.size();
    }
  }
  for (std::size_t g = 0; g < sizes.size(); ++g) {
    cell.groups[g].vertices.reserve(sizes[g].first);
    cell.groups[g].indices.reserve(sizes[g].second);
  }
  for (Tracked* member : members) {
    Tracked& t = *member;
    MeshDrawer* d = t.drawer.get();
    if (!d) continue;
    const Bounds b = d->world_bounds();
    cell.bounds = {glm::min(cell.bounds.min, b.min), glm::max(cell.bounds.max, b.max)};
    ++cell.members;
    const glm::mat3 normal_matrix = glm::inverseTranspose(glm::mat3(t.model));
    const bool mirrored = glm::determinant(glm::mat3(t.model)) < 0.0f;
    const auto& subs = d->mesh().submeshes;
    for (std::size_t i = 0; i < subs.size(); ++i) {
      const SubMesh& sub = subs[i];
      Group* g = &cell.groups[group_of(t, *d, i)];
      const auto base = static_cast<std::uint32_t>(g->vertices.size());
      for (const MeshVertex& v : sub.vertices)
        g->vertices.push_back({Vec3(t.model * Vec4(v.position, 1.0f)), normal_matrix * v.normal, v.uv});
      for (std::size_t k = 0; k + 2 < sub.indices.size(); k += 3) {
        const std::uint32_t a = sub.indices[k], b2 = sub.indices[k + 1], c = sub.indices[k + 2];
        g->indices.insert(g->indices.end(), {base + a, base + (mirrored ? c : b2), base + (mirrored ? b2 : c)});
      }
    }
  }
  for (Group& g : cell.groups) {
    g.vertex_count = g.vertices.size();
    lay_out_tiles(g);
  }
  if (cell.members == 0) {
    cells_.erase(key);
    return;
  }
  cell.revision = ++revisions_;
  cells_[key] = std::move(cell);
}

}  // namespace platform
