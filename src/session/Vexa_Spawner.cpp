#include "session/Vexa_Spawner.h"

#include <functional>
#include <memory>

#include <nlohmann/json.hpp>

#include "controls/Vexa_CarControllerV3.h"
#include "garage/Garage_Cars_1_color_SO_Base_Class.h"
#include "garage/Garage_Cars_2_color_SO_Base_Class.h"
#include "persistence/Save_Manager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/core/Trace.h"
#include "platform/render/Material.h"
#include "platform/render/MeshDrawer.h"
#include "platform/resources/Resources.h"
#include "platform/store/PreferenceStore.h"
#include "platform/vehicle/SceneVehicles.h"
#include "platform/vehicle/VehicleList.h"
#include "session/Vexa_SceneManager.h"

CURBSIDE_COMPONENT(Vexa_Spawner);

using platform::PreferenceStore;
using platform::SceneObject;

namespace {

// Calls f for every mesh renderer of obj's subtree whose objects are all
// active below obj (a template is outside any scene, so its own flags count).
void for_each_active_drawer(const SceneObject& obj, const std::function<void(platform::MeshDrawer&)>& f) {
  // An inactive object ends the walk for its whole subtree, so active children below it are not
  // visited either.
  if (!obj.active_self()) return;
  for (auto* drawer : obj.get_components<platform::MeshDrawer>()) f(*drawer);
  for (const auto& child : obj.children()) for_each_active_drawer(*child, f);
}

}  // namespace

void Vexa_Spawner::fields(platform::FieldList<Vexa_Spawner>& f) {
  f.add("Spawn_Points", &Vexa_Spawner::Spawn_Points);
  f.add("spawn_point_counter", &Vexa_Spawner::spawn_point_counter);
  f.add("selectedIndex", &Vexa_Spawner::selectedIndex);
  f.add("SceneManager", &Vexa_Spawner::SceneManager);
  f.op("Start_Object", &Vexa_Spawner::Start_Object);
  f.op("Spawn_Next_Point", &Vexa_Spawner::Spawn_Next_Point);
  f.op("Spawn_Selected_Point", &Vexa_Spawner::Spawn_Selected_Point);
}

// Car indices start at 0 but record names at 1: index 0 gives "Showcase/SOs/Paints/Garage_Car_1",
// and the two-colour car, index 3, gives "Garage_Car_4".
std::string Vexa_Spawner::Paint_Record_Path(int car_index) {
  return std::string(Paint_Folder) + "Garage_Car_" + std::to_string(car_index + 1);
}

void Vexa_Spawner::on_first_frame() {
  Spawn_Points.reset(scene().find("Spawn_Points"));
  SceneManager.reset(scene().find_component<Vexa_SceneManager>(true));
  // The session manager chose the level when it was created, before this.
  const SceneObject& start = Spawn_Points->child(SceneManager->Current_Level).child(SceneManager->selected_level_index);
  selectedIndex = Drivable_Car(engine());
  const std::string& path = platform::VehicleList::of(engine()).template_path(selectedIndex);
  auto& car_template = platform::require(
      engine().resources().prototype(path).get_component<Vexa_CarControllerV3>(),
      "Vexa_CarControllerV3 on the car template " + path);
  Spawn_Entry(selectedIndex, start);
  Set_Skin_of_Car(car_template);
  Trace_Player_Car(car_template);
}

// The garage stores only cars the player owns; a save edited by hand (or
// an older one) may name another, or no car at all: the drive then goes in
// the first car, which every player has.
int Vexa_Spawner::Drivable_Car(const platform::Engine& engine) {
  const PreferenceStore& store = engine.store();
  const int stored = store.get_int(Save_Keys::Selected_Car_Index);
  const auto& owned = Save_Keys::Car_Owned_Keys;
  if (stored == 0) return 0;
  if (stored > 0 && static_cast<std::size_t>(stored) < owned.size() &&
      store.get_int(owned[static_cast<std::size_t>(stored)]) == 1)
    return stored;
  platform::log_warn("Selected_Car_Index " + std::to_string(stored) +
                     " is not a car the player owns; the drive uses car 0");
  return 0;
}

// Which car the drive is in and the paint it wears, for the trace.
void Vexa_Spawner::Trace_Player_Car(const Vexa_CarControllerV3& car) const {
  nlohmann::json paint = nlohmann::json::object();
  for_each_active_drawer(car.object(), [&](platform::MeshDrawer& drawer) {
    for (const auto& material : drawer.shared_materials()) {
      if (!material || (material->name != "Body" && material->name != "White Line")) continue;
      const auto& c = material->color;
      paint[material->name] = {c.r, c.g, c.b, c.a};
    }
  });
  platform::Trace::emit("player_car", {{"car", selectedIndex}, {"paint", platform::TraceValue(paint)}});
}

void Vexa_Spawner::Set_Skin_of_Car(Vexa_CarControllerV3& Car_to_Spawn) {
  const int n = selectedIndex;
  const std::string path = Paint_Record_Path(n);
  auto& store = engine().store();
  auto& resources = engine().resources();
  // Loaded at the first material that needs it.
  std::shared_ptr<Garage_Cars_1_color_SO_Base_Class> one_color;
  std::shared_ptr<Garage_Cars_2_color_SO_Base_Class> two_color;
  for_each_active_drawer(Car_to_Spawn.object(), [&](platform::MeshDrawer& drawer) {
    for (const auto& material : drawer.shared_materials()) {
      if (!material) continue;
      if (n == Two_Color_Car_Index) {
        if (material->name != "Body" && material->name != "White Line") continue;
        if (!two_color) two_color = resources.record<Garage_Cars_2_color_SO_Base_Class>(path);
        // A stored index outside its list shows the first colour, as in the garage.
        if (material->name == "Body")
          material->set_color(
              two_color->Body_Color_At(two_color->Usable_Body_Index(store.get_int(Save_Keys::Car_Color_3_Main))));
        else
          material->set_color(
              two_color->Line_Color_At(two_color->Usable_Line_Index(store.get_int(Save_Keys::Car_Color_3_Line))));
      } else if (material->name == "Body") {
        if (!one_color) one_color = resources.record<Garage_Cars_1_color_SO_Base_Class>(path);
        material->set_color(one_color->Color_At(one_color->Usable_Index(store.get_int(Save_Keys::Car_Color(n)))));
      }
    }
  });
}

// Counts the direct children of the root, one for each difficulty level, not the level starts
// below them. With four children, counters 0 to 3 give true and 4 gives false.
bool Vexa_Spawner::Is_There_More_Points() {
  Spawn_Points.reset(scene().find("Spawn_Points"));
  return spawn_point_counter < Spawn_Points->child_count();
}

// Uses the placement of the root object itself, not a level start. selectedIndex is -1 until the
// first frame has read the store.
void Vexa_Spawner::Start_Object() { Spawn_Entry(selectedIndex, *Spawn_Points); }

void Vexa_Spawner::Spawn_Next_Point() {
  // The counter moves before the test and is not wound back. With three children and a counter of
  // 0, two calls use children 1 and 2; the third finds 3 < 3 false and spawns nothing.
  ++spawn_point_counter;
  if (Is_There_More_Points()) Spawn_Entry(Extra_Spawn_Entry, Spawn_Points->child(spawn_point_counter));
}

void Vexa_Spawner::Spawn_Selected_Point(int Spawn_Point_index) {
  const SceneObject& root = *Spawn_Points;
  if (Spawn_Point_index >= 0 && Spawn_Point_index < root.child_count())
    Spawn_Entry(Extra_Spawn_Entry, root.child(Spawn_Point_index));
}

void Vexa_Spawner::Spawn_Entry(int entry, const SceneObject& at) {
  // As the player car, controllable, engine running; the session manager
  // takes it up from the package's spawn notice.
  scene().system<platform::SceneVehicles>().spawn(entry, at.transform().position(), at.transform().rotation(),
                                                 platform::SpawnOptions{});
}
