#include "session/Vexa_Spawner.h"

#include "platform/core/Registry.h"
#include "session/Vexa_SceneManager.h"

CURBSIDE_COMPONENT(Vexa_Spawner);

void Vexa_Spawner::fields(platform::FieldList<Vexa_Spawner>& f) {
  f.add("Spawn_Points", &Vexa_Spawner::Spawn_Points);
  f.add("spawn_point_counter", &Vexa_Spawner::spawn_point_counter);
  f.add("selectedIndex", &Vexa_Spawner::selectedIndex);
  f.add("SceneManager", &Vexa_Spawner::SceneManager);
  f.op("Start_Object", &Vexa_Spawner::Start_Object);
  f.op("Spawn_Next_Point", &Vexa_Spawner::Spawn_Next_Point);
  f.op("Spawn_Selected_Point", &Vexa_Spawner::Spawn_Selected_Point);
}

void Vexa_Spawner::on_first_frame() {}
void Vexa_Spawner::Set_Skin_of_Car(Vexa_CarControllerV3&) {}
bool Vexa_Spawner::Is_There_More_Points() { return false; }
void Vexa_Spawner::Start_Object() {}
void Vexa_Spawner::Spawn_Next_Point() {}
void Vexa_Spawner::Spawn_Selected_Point(int) {}
std::string Vexa_Spawner::Paint_Record_Path(int car_index) {
  return std::string(Paint_Folder) + "Garage_Car_" + std::to_string(car_index + 1);
}
void Vexa_Spawner::Spawn_Entry(int, const platform::SceneObject&) {}
