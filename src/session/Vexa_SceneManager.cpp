#include "session/Vexa_SceneManager.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/ui/Text.h"
#include "session/Time_Manager.h"
#include "session/Vexa_Park_Place.h"

CURBSIDE_COMPONENT(Vexa_SceneManager);

platform::Ref<Vexa_SceneManager> Vexa_SceneManager::instance;

void Vexa_SceneManager::fields(platform::FieldList<Vexa_SceneManager>& f) {
  f.add("LevelManager", &Vexa_SceneManager::LevelManager);
  f.add("TimeManager", &Vexa_SceneManager::TimeManager);
  f.add("Active_Park_Place", &Vexa_SceneManager::Active_Park_Place);
  f.add("is_Checked_Park", &Vexa_SceneManager::is_Checked_Park);
  f.add("Traveled_Distance", &Vexa_SceneManager::Traveled_Distance);
  f.add("is_Paused", &Vexa_SceneManager::is_Paused);
  f.add("is_Tutorial", &Vexa_SceneManager::is_Tutorial);
  f.add("Is_Level_On", &Vexa_SceneManager::Is_Level_On);
  f.add("Is_Traffic_On", &Vexa_SceneManager::Is_Traffic_On);
  f.add("Current_Traffic", &Vexa_SceneManager::Current_Traffic);
  f.add("All_Traffic", &Vexa_SceneManager::All_Traffic);
  f.add("Canvas", &Vexa_SceneManager::Canvas);
  f.add("Current_Level", &Vexa_SceneManager::Current_Level);
  f.add("selected_level_index", &Vexa_SceneManager::selected_level_index);
  f.add("in_Bonus_Time", &Vexa_SceneManager::in_Bonus_Time);
  f.add("Turn_Direction_Distance", &Vexa_SceneManager::Turn_Direction_Distance);
  f.add("LooseCanvas", &Vexa_SceneManager::LooseCanvas);
  f.add("Turn_points_Container", &Vexa_SceneManager::Turn_points_Container);
  f.add("Park_Place_Turn_Points_Container", &Vexa_SceneManager::Park_Place_Turn_Points_Container);
  f.add("Current_level_Park_Place_Turn_Points", &Vexa_SceneManager::Current_level_Park_Place_Turn_Points);
  f.add("Current_level_Park_Place_Turn_Points_counter",
        &Vexa_SceneManager::Current_level_Park_Place_Turn_Points_counter);
  f.add("Park_Place_Container", &Vexa_SceneManager::Park_Place_Container);
  f.add("ParkPlaces", &Vexa_SceneManager::ParkPlaces);
  f.add("Blocks_Container", &Vexa_SceneManager::Blocks_Container);
  f.add("orgTimeScale", &Vexa_SceneManager::orgTimeScale);
  f.add("registerFirstVehicleAsPlayer", &Vexa_SceneManager::registerFirstVehicleAsPlayer);
  f.op("Park", &Vexa_SceneManager::Park);
  f.op("Level_Loss", &Vexa_SceneManager::Level_Loss);
  f.op("Load_Card_Scene", &Vexa_SceneManager::Load_Card_Scene);
  f.op("Set_Volume", &Vexa_SceneManager::Set_Volume);
}

Vexa_SceneManager& Vexa_SceneManager::Instance() {
  if (auto* m = instance.get()) return *m;
  auto& scene = platform::Engine::current().scene();
  if (auto* m = scene.find_component<Vexa_SceneManager>(true)) {
    instance.reset(m);
    return *m;
  }
  auto& m = scene.create_object("_VexaSceneManager").add_component<Vexa_SceneManager>();
  instance.reset(&m);
  return m;
}

void Vexa_SceneManager::on_create() {}
void Vexa_SceneManager::on_first_frame() {}
void Vexa_SceneManager::on_frame() {}
void Vexa_SceneManager::on_destroy() {}
void Vexa_SceneManager::Park() {}
void Vexa_SceneManager::Level_Loss() {}
void Vexa_SceneManager::Load_Card_Scene() { platform::Engine::current().load_scene("Card_Scene_1"); }
void Vexa_SceneManager::Set_Level_System() {}
void Vexa_SceneManager::Set_Active_Level_Blocks() {}
void Vexa_SceneManager::Set_Active_Level_Park_Place() {}
void Vexa_SceneManager::Set_Traffic_System() {}
void Vexa_SceneManager::Get_Level_Turn_Points(int) {}
void Vexa_SceneManager::Print_Distance() {}
bool Vexa_SceneManager::check_all_points(const platform::SceneObject&) const { return false; }
void Vexa_SceneManager::Set_Music() {}
void Vexa_SceneManager::Set_Volume() {}

int Vexa_SceneManager::Direction_Of(const std::string& name) {
  if (name.empty() || name[0] < '0' || name[0] > '9') return 0;
  return name[0] - '0';
}

float Vexa_SceneManager::Horizontal_Distance(const platform::Vec3& a, const platform::Vec3& b) {
  const float dx = a.x - b.x;
  const float dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

int Vexa_SceneManager::Turn_Banner_Level(float s) {
  if (s > 50.0f && s < 75.0f) return 1;
  if (s > 75.0f && s < 90.0f) return 2;
  if (s > 90.0f) return 3;
  return 0;
}

void Vexa_SceneManager::Choose_Level() {}
void Vexa_SceneManager::Add_Level_Manager() {}
void Vexa_SceneManager::Show_First_Direction() {}
void Vexa_SceneManager::Find_Distance_Label() {}
platform::SceneObject& Vexa_SceneManager::Level_Object(platform::SceneObject& root, bool) const { return root; }
float Vexa_SceneManager::Player_Speed_Kmh() const { return 0.0f; }
platform::Vec3 Vexa_SceneManager::Player_Position() const { return platform::Vec3(0.0f); }
