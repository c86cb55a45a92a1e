#include "cards/Win_Car_Model.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

#include "garage/Garage_Cars_1_color_SO_Base_Class.h"
#include "garage/Garage_Cars_2_color_SO_Base_Class.h"
#include "persistence/Save_Manager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/MeshDrawer.h"
#include "platform/resources/Resources.h"
#include "platform/store/PreferenceStore.h"
#include "platform/vehicle/VehicleList.h"
#include "session/Vexa_Spawner.h"

CURBSIDE_COMPONENT(Win_Car_Model);

using platform::MeshPart;
using platform::SceneObject;
using platform::Vec3;

namespace {

// A part's box in its object's space (every shape fits its size's box).
platform::Bounds Part_Bounds(const MeshPart& p) {
  const platform::Quat q = platform::quat_from_euler_degrees(p.rotation);
  // The box starts inside out, so the first corner sets both ends.
  platform::Bounds b{Vec3(std::numeric_limits<float>::max()), Vec3(std::numeric_limits<float>::lowest())};
  // The three bits of k choose the side on x, y and z: k = 5 (binary 101) is the corner at +x, -y,
  // +z. All eight are turned, since a rotated part can reach furthest with any of them.
  for (int k = 0; k < 8; ++k) {
    const Vec3 corner((k & 1 ? 0.5f : -0.5f) * p.size.x, (k & 2 ? 0.5f : -0.5f) * p.size.y,
                      (k & 4 ? 0.5f : -0.5f) * p.size.z);
    const Vec3 at = p.position + q * corner;
    b.min = glm::min(b.min, at);
    b.max = glm::max(b.max, at);
  }
  return b;
}

platform::Bounds Merge(const platform::Bounds& a, const platform::Bounds& b) {
  return {glm::min(a.min, b.min), glm::max(a.max, b.max)};
}

// Gives the first slot with that name. Empty slots are passed over, and -1 means that no slot has
// it.
int Slot_Named(const platform::MeshDrawer& drawer, const std::string& name) {
  for (int i = 0; i < drawer.material_count(); ++i) {
    const auto m = drawer.shared_material(i);
    if (m && m->name == name) return i;
  }
  return -1;
}

// Makes a new material on every call, so changing one later does not touch another object's.
std::shared_ptr<platform::Material> Plain(const char* name, platform::Color color, float smoothness) {
  auto m = std::make_shared<platform::Material>();
  m->name = name;
  m->color = color;
  m->smoothness = smoothness;
  return m;
}

}  // namespace

void Win_Car_Model::on_create() {
  // The car the drive went in.
  const int stored = Vexa_Spawner::Drivable_Car(engine());
  const platform::VehicleList& list = platform::VehicleList::of(engine());
  car_index = stored;
  if (stored < 0 || stored >= list.count()) {
    platform::log_warn("win scene: no car " + std::to_string(stored) + " in the vehicle list; showing car 0");
    car_index = 0;
  }
  const SceneObject& car = engine().resources().prototype(list.template_path(car_index));
  SceneObject& model = object().add_child("Model");
  Build(model, car);
  platform::guarded("Win_Car_Model: paint", [&] { Paint(model); });
}

void Win_Car_Model::Build(SceneObject& model, const SceneObject& car) {
  const SceneObject* body_source = car.find_child("Body");
  if (!body_source) throw platform::Fault("car template " + car.name() + " has no Body");
  // rfind with position 0 matches only at the start of the name, so "Wheel_FL" is copied and
  // "Spare_Wheel_1" would not be. Other children of the template stay behind.
  for (const auto& part : car.children())
    if (part->name() == "Body" || part->name().rfind("Wheel_", 0) == 0) scene().instantiate(*part, &model);
  SceneObject& body = *model.find_child("Body");
  auto& drawer = platform::require(body.get_component<platform::MeshDrawer>(), "mesh of the car's Body");

  // The glasshouse: the glass parts, and every part that sits on or inside
  // them from the belt line up (roof, pillars, roof signs), but nothing that
  // reaches past them (mirrors, bonnet stripes, spoilers).
  const int glass_slot = Slot_Named(drawer, "Glass");
  std::vector<MeshPart> canopy, rest;
  bool have_glass = false;
  platform::Bounds glass{};
  for (const MeshPart& p : drawer.parts)
    if (p.material == glass_slot) {
      glass = have_glass ? Merge(glass, Part_Bounds(p)) : Part_Bounds(p);
      have_glass = true;
    }
  // Without glass there are no bounds to measure the canopy by, so the split is given up before
  // any part has been moved.
  if (!have_glass) throw platform::Fault("car " + car.name() + " has no glass to open");
  constexpr float slack = 0.05f;
  // glass stays fixed as the yardstick while lid grows with every part taken. Testing against
  // glass keeps the result independent of the order of the parts.
  platform::Bounds lid = glass;
  for (const MeshPart& p : drawer.parts) {
    const platform::Bounds b = Part_Bounds(p);
    // There is no upper limit on y, so a roof or a sign above the glass still counts. With glass
    // from x = -0.70 to 0.70, a part reaching 0.74 goes with the canopy, while a mirror reaching
    // 0.90 stays on the body.
    const bool inside = b.min.y >= glass.min.y - 0.02f && b.min.x >= glass.min.x - slack &&
                        b.max.x <= glass.max.x + slack && b.min.z >= glass.min.z - slack &&
                        b.max.z <= glass.max.z + slack;
    if (p.material == glass_slot || inside) {
      canopy.push_back(p);
      lid = Merge(lid, b);
    } else {
      rest.push_back(p);
    }
  }
  // Each part went to exactly one of the two lists, so shell and canopy together still make the
  // whole body. The drawer is told of the change after its parts are replaced.
  drawer.parts = rest;
  drawer.mesh_changed();

  // Hinged along the back edge of the roof: a pitch up lifts the front.
  const Vec3 hinge(0.0f, lid.max.y, lid.min.z);
  SceneObject& glass_part = model.add_child("GLASS");
  glass_part.transform().set_local_position(body.transform().local_position() + hinge);
  // Copying the whole body object brings its material slots along, so the parts' slot numbers and
  // glass_slot stay valid in the new drawer. Only the list of parts has to be replaced.
  SceneObject& lid_body = scene().instantiate(body, &glass_part);
  lid_body.set_name("Canopy");
  // Cancels the hinge offset, so the closed canopy sits exactly where it was on the body: with the
  // hinge 1.4 up, GLASS goes up 1.4 and Canopy back down 1.4. Turning GLASS then swings the canopy
  // about the hinge and not about the body's origin.
  lid_body.transform().set_local_position(-hinge);
  auto& lid_drawer = *lid_body.get_component<platform::MeshDrawer>();
  lid_drawer.parts = canopy;
  lid_drawer.mesh_changed();
  // Seen from inside, open: clear glass rather than the tinted outside look.
  auto clear = lid_drawer.material(glass_slot);
  clear->shader = "transparent";
  clear->color = {0.62f, 0.82f, 1.0f, 0.42f};
  clear->smoothness = 0.95f;

  // What the open cabin shows: two seats and a dashboard on the floor of it.
  SceneObject& interior = model.add_child("Interior");
  // Placed like the body, so that the glass bounds, measured in the body's space, can be used here
  // unchanged.
  interior.transform().set_local_position(body.transform().local_position());
  auto& seats = interior.add_component<platform::MeshDrawer>();
  seats.add_material(Plain("Seat", {0.16f, 0.17f, 0.2f, 1.0f}, 0.2f));
  seats.add_material(Plain("Dash", {0.08f, 0.08f, 0.09f, 1.0f}, 0.4f));
  // The seats scale with the glass: a width of 1.5 and a length of 2 give seats 0.48 wide and 0.55
  // long, centred 0.33 to either side, which leaves a gap of 0.18 between them.
  const float floor = glass.min.y, width = glass.max.x - glass.min.x, length = glass.max.z - glass.min.z;
  const float mid_z = (glass.min.z + glass.max.z) / 2.0f;
  for (float side : {-1.0f, 1.0f}) {
    MeshPart seat;
    seat.size = {width * 0.32f, 0.12f, std::min(0.55f, length * 0.3f)};
    seat.position = {side * width * 0.22f, floor + 0.02f, mid_z - length * 0.08f};
    seats.parts.push_back(seat);
    MeshPart back;
    back.size = {width * 0.32f, 0.5f, 0.12f};
    back.position = {side * width * 0.22f, floor + 0.25f, seat.position.z - seat.size.z / 2.0f};
    back.rotation = {-12.0f, 0.0f, 0.0f};
    seats.parts.push_back(back);
  }
  MeshPart dash;
  dash.size = {width * 0.9f, 0.18f, 0.3f};
  // Being 0.3 deep, the dashboard ends 0.3 short of the front of the glass.
  dash.position = {0.0f, floor + 0.12f, glass.max.z - 0.45f};
  // Slot 1 is "Dash" because it was added second; swapping the two add_material calls would swap
  // the looks.
  dash.material = 1;
  seats.parts.push_back(dash);
  seats.mesh_changed();
}

// The stored paint on this model's own material copies ("Body", and on the
// two-colour car "White Line"), so nothing else that shares them changes.
void Win_Car_Model::Paint(SceneObject& model) {
  const std::string path = Vexa_Spawner::Paint_Record_Path(car_index);
  const platform::PreferenceStore& store = engine().store();
  platform::Color body{1.0f}, line{1.0f};
  const bool two_colours = car_index == Vexa_Spawner::Two_Color_Car_Index;
  if (two_colours) {
    const auto record = engine().resources().record<Garage_Cars_2_color_SO_Base_Class>(path);
    body = record->Body_Color_At(record->Usable_Body_Index(store.get_int(Save_Keys::Car_Color_3_Main)));
    line = record->Line_Color_At(record->Usable_Line_Index(store.get_int(Save_Keys::Car_Color_3_Line)));
  } else {
    const auto record = engine().resources().record<Garage_Cars_1_color_SO_Base_Class>(path);
    body = record->Color_At(record->Usable_Index(store.get_int(Save_Keys::Car_Color(car_index))));
  }
  for (auto* drawer : model.get_components_in_children<platform::MeshDrawer>(true))
    for (int i = 0; i < drawer->material_count(); ++i) {
      const auto shared = drawer->shared_material(i);
      if (!shared) continue;
      if (shared->name == "Body") drawer->material(i)->set_color(body);
      else if (two_colours && shared->name == "White Line") drawer->material(i)->set_color(line);
    }
}
