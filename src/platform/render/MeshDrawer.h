#pragma once
// Draws a mesh made of simple parts (Mesh.h) with a list of materials.
//
// Each slot of the material list names a shared material, either by
// resource path ({"path": "Materials/Body"}, one object for the whole game)
// or inline ({"name": "Glass", "color": [...], "shader": "transparent"}, one
// object for every copy of the template or scene object that authors it).
// shared_material(i) is that shared object: painting it repaints every
// renderer that shares it. material(i) is this renderer's own copy, made on
// first use and named after the shared material plus " (Instance)";
// painting it changes this renderer only. The renderer draws the copy where
// one was made and the shared material elsewhere.
//
// Authored as:
//   {"type": "MeshDrawer",
//    "materials": [{"path": "Materials/Body"}, {"name": "Tyre", "color": [0.1, 0.1, 0.1]}],
//    "parts": [{"shape": "box", "size": [1.8, 0.6, 4.2], "position": [0, 0.5, 0]},
//              {"shape": "cylinder", "size": [0.7, 0.3, 0.7], "rotation": [0, 0, 90], "material": 1}]}
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace platform {

struct MaterialSlot {
  std::string path;  // a shared material file; empty: the inline look below
  Material look;     // the inline material's properties
  // The shared material once resolved. Copies of a slot (template copies,
  // scene copies) hold the same cell, so they resolve to the same material.
  std::shared_ptr<std::shared_ptr<Material>> cell = std::make_shared<std::shared_ptr<Material>>();
  // The resources the path was read from (a template lives outside any
  // scene, so its renderers cannot ask a scene's engine).
  Resources* resources = nullptr;

  static void fields(FieldList<MaterialSlot>& f);
};

class MeshDrawer : public Component {
 public:
  std::vector<MeshPart> parts;
  std::vector<MaterialSlot> slots;  // authored as "materials"
  bool cast_shadows = true;
  bool receive_shadows = true;

  static void fields(FieldList<MeshDrawer>& f) {
    f.add("parts", &MeshDrawer::parts);
    f.add("materials", &MeshDrawer::slots);
    f.add("cast_shadows", &MeshDrawer::cast_shadows);
    f.add("receive_shadows", &MeshDrawer::receive_shadows);
  }

  int material_count() const { return static_cast<int>(slots.size()); }

  // The shared material of slot i (Fault when out of range or missing).
  std::shared_ptr<Material> shared_material(int i) const;
  std::vector<std::shared_ptr<Material>> shared_materials() const;
  // Replaces slot i's shared material for this renderer only, dropping its
  // own copy of that slot.
  void set_shared_material(int i, std::shared_ptr<Material> m);
  // Appends a slot (objects built in code).
  void add_material(std::shared_ptr<Material> m);

  // This renderer's own copy of slot i, made on first use.
  std::shared_ptr<Material> material(int i);
  // Own copies of every slot, made where missing.
  std::vector<std::shared_ptr<Material>> materials();
  bool has_own_material(int i) const;

  // What the renderer draws for slot i: the own copy if made, else the
  // shared material; nullptr when the slot does not exist or cannot load.
  const Material* drawn_material(int i) const;

  // The triangles of the parts, built on first use and again after
  // mesh_changed() (call it after editing `parts`); drawers with the same
  // parts share them.
  const MeshData& mesh() const;
  void mesh_changed();
  std::uint64_t mesh_revision() const { return revision_; }
  Bounds world_bounds() const;

 private:
  const MaterialSlot& slot(int i) const;
  std::vector<std::shared_ptr<Material>> own_;
  mutable std::shared_ptr<const MeshData> mesh_;
  std::uint64_t revision_ = 1;
};

}  // namespace platform
