#include "platform/render/MeshDrawer.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace platform {

CURBSIDE_COMPONENT(MeshDrawer);

void MaterialSlot::fields(FieldList<MaterialSlot>& f) {
  f.add("path", &MaterialSlot::path);
  // Overrides the entry just added, which is the last one only until the loop below appends more.
  f.fields().back().read = [](void* slot, const nlohmann::json& j, LoadContext& ctx) {
    auto& s = *static_cast<MaterialSlot*>(slot);
    read_value(s.path, j, ctx);
    s.resources = ctx.resources;
  };
  // An inline material is written with the material's own keys, at the
  // slot's level: each of Material's fields is read into `look`.
  for (FieldInfo m : fields_of<Material>()) {
    FieldInfo w;
    w.name = m.name;
    // Captures m by value because the wrapper outlives the loop variable.
    w.read = [m](void* slot, const nlohmann::json& j, LoadContext& ctx) {
      m.read(&static_cast<MaterialSlot*>(slot)->look, j, ctx);
    };
    w.copy = [m](const void* src, void* dst) {
      m.copy(&static_cast<const MaterialSlot*>(src)->look, &static_cast<MaterialSlot*>(dst)->look);
    };
    w.remap = [](void*, const RemapContext&) {};
    f.fields().push_back(std::move(w));
  }
}

const MaterialSlot& MeshDrawer::slot(int i) const {
  if (i < 0 || i >= material_count())
    throw Fault("material " + std::to_string(i) + " of " + object().name() + " is out of range (" +
                std::to_string(material_count()) + " materials)");
  return slots[static_cast<std::size_t>(i)];
}

std::shared_ptr<Material> MeshDrawer::shared_material(int i) const {
  const MaterialSlot& s = slot(i);
  // A reference into the cell, so a material resolved here is found by every slot holding that
  // cell.
  std::shared_ptr<Material>& shared = *s.cell;
  // Copied from the look, so repainting the shared material leaves the authored values alone.
  if (!shared && s.path.empty()) shared = s.look.copy(s.look.name);
  if (!shared) {
    Resources* resources = s.resources ? s.resources : object().scene() ? &scene().engine().resources() : nullptr;
    if (!resources) throw Fault("material \"" + s.path + "\" of " + object().name() + " has no resources to load from");
    shared = Material::load(*resources, s.path);
  }
  return shared;
}

std::vector<std::shared_ptr<Material>> MeshDrawer::shared_materials() const {
  std::vector<std::shared_ptr<Material>> out;
  for (int i = 0; i < material_count(); ++i) out.push_back(shared_material(i));
  return out;
}

void MeshDrawer::set_shared_material(int i, std::shared_ptr<Material> m) {
  // Called only for its range check, which throws before slots is indexed.
  slot(i);
  auto& s = slots[static_cast<std::size_t>(i)];
  // A new cell, since writing into the old one would change the other slots that hold it. With a
  // null m the next request resolves the path or look again.
  s.cell = std::make_shared<std::shared_ptr<Material>>(std::move(m));
  if (static_cast<std::size_t>(i) < own_.size()) own_[static_cast<std::size_t>(i)].reset();
}

void MeshDrawer::add_material(std::shared_ptr<Material> m) {
  MaterialSlot s;
  if (m) s.look.name = m->name;
  *s.cell = std::move(m);
  slots.push_back(std::move(s));
}

std::shared_ptr<Material> MeshDrawer::material(int i) {
  // Comes first because it throws on a bad index before own_ is touched.
  std::shared_ptr<Material> shared = shared_material(i);
  if (own_.size() < slots.size()) own_.resize(slots.size());
  auto& own = own_[static_cast<std::size_t>(i)];
  // "Body" gives "Body (Instance)"; later changes to the shared material do not reach this copy.
  if (!own) own = shared->copy(shared->name + std::string(Material::instance_suffix));
  return own;
}

std::vector<std::shared_ptr<Material>> MeshDrawer::materials() {
  std::vector<std::shared_ptr<Material>> out;
  for (int i = 0; i < material_count(); ++i) out.push_back(material(i));
  return out;
}

bool MeshDrawer::has_own_material(int i) const {
  return i >= 0 && static_cast<std::size_t>(i) < own_.size() && own_[static_cast<std::size_t>(i)];
}

const Material* MeshDrawer::drawn_material(int i) const {
  if (has_own_material(i)) return own_[static_cast<std::size_t>(i)].get();
  if (i < 0 || i >= material_count()) return nullptr;
  // Asked for every part of every drawer each frame: once resolved, read it
  // without counting a reference.
  const MaterialSlot& s = slots[static_cast<std::size_t>(i)];
  if (s.cell && *s.cell) return s.cell->get();
  const Material* m = nullptr;
  guarded("MeshDrawer material", [&] { m = shared_material(i).get(); });
  return m;
}

const MeshData& MeshDrawer::mesh() const {
  if (!mesh_) mesh_ = shared_mesh(parts);
  return *mesh_;
}

void MeshDrawer::mesh_changed() {
  // Ends the life of the mesh that mesh() returned by reference; the next call builds a new one,
  // and the raised revision shows that it differs.
  mesh_.reset();
  ++revision_;
}

Bounds MeshDrawer::world_bounds() const { return transform_bounds(mesh().bounds, transform().world_matrix()); }

}  // namespace platform
