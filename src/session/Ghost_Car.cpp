#include "session/Ghost_Car.h"

#include <memory>
#include <string>

#include "controls/Vexa_CarControllerV3.h"
#include "persistence/Level_Records.h"
#include "persistence/Save_Manager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/render/Material.h"
#include "platform/render/MeshDrawer.h"
#include "platform/resources/Resources.h"
#include "platform/store/PreferenceStore.h"
#include "platform/vehicle/VehicleList.h"
#include "session/Vexa_SceneManager.h"
#include "session/Vexa_Spawner.h"

CURBSIDE_COMPONENT(Ghost_Car);

using platform::SceneObject;

std::filesystem::path Ghost_Car::File() const {
  const std::filesystem::path& save = engine().store().file_path();
  if (save.empty()) return {};
  return Ghost_File::Path(save.parent_path(), recording_.difficulty, recording_.level_index);
}

bool Ghost_Car::Ghosts_On() const { return engine().store().get_int(Save_Keys::Ghost_On, 1) != 0; }

void Ghost_Car::on_first_frame() {
  manager_.reset(&Vexa_SceneManager::Instance(scene()));
  spawner_.reset(scene().find_component<Vexa_Spawner>());
  const Vexa_SceneManager& m = *manager_;
  if (m.is_Tutorial || m.is_Demo) return;  // a demo shows the way itself
  recording_.difficulty = m.Current_Level;
  recording_.level_index = m.selected_level_index;
  recording_on_ = true;
  if (Ghosts_On()) platform::guarded("Ghost_Car: show the level's ghost", [&] { Show_Ghost(); });
}

void Ghost_Car::on_physics_step() {
  if (!recording_on_) return;
  const std::uint64_t step = steps_++;
  if (step % Steps_Per_Pose != 0) return;
  const Vexa_SceneManager* m = manager_.get();
  const Vexa_CarControllerV3* car = m ? m->activePlayerVehicle.get() : nullptr;
  if (!car) return;
  if (recording_.poses.size() >= Ghost_File::Max_Poses) {
    recording_on_ = false;
    return;
  }
  if (recording_.poses.empty()) recording_.start = static_cast<float>(step) * platform::Time::fixed_dt;
  if (const Vexa_Spawner* spawner = spawner_.get()) recording_.car_index = spawner->selectedIndex;
  recording_.poses.push_back({car->transform().position(), car->transform().euler_angles()});
}

void Ghost_Car::on_frame() {
  SceneObject* ghost = ghost_.get();
  if (!ghost || !shown_) return;
  const bool on = Ghosts_On();
  if (ghost->active_self() != on) ghost->set_active(on);
  if (!on) return;
  const Ghost_File::Pose p = shown_->At(static_cast<float>(engine().time().scene_time));
  ghost->transform().set_position(p.position);
  ghost->transform().set_euler_angles(p.euler);
}

void Ghost_Car::Keep_Best(const Drive_Result& result) {
  if (!result.best_set || recording_.poses.size() < 2) return;
  const std::filesystem::path file = File();
  if (file.empty()) return;
  recording_.seconds = result.seconds;
  std::string why;
  if (!recording_.Write(file, why)) platform::log_warn("ghost: not kept: " + why);
}

void Ghost_Car::Show_Ghost() {
  const std::filesystem::path file = File();
  if (file.empty()) return;
  std::string why;
  std::optional<Ghost_File> ghost = Ghost_File::Read(file, recording_.difficulty, recording_.level_index, why);
  if (!ghost) {
    if (why != "missing") platform::log_warn("ghost: " + file.string() + " is ignored: " + why);
    return;
  }
  const int cars = platform::VehicleList::of(engine()).count();
  if (ghost->car_index < 0 || ghost->car_index >= cars) {
    platform::log_warn("ghost: " + file.string() + " is ignored: no car " + std::to_string(ghost->car_index));
    return;
  }
  shown_ = std::move(ghost);
  Build_Model(shown_->car_index);
  platform::Trace::emit("ghost", {{"difficulty", shown_->difficulty},
                                  {"level", shown_->level_index},
                                  {"seconds", shown_->seconds}});
  on_frame();
}

// Only the car's look: the mesh of its body and wheels, each part in the
// ghost's see-through colour, and none of its physics, cameras, lights or
// sounds.
void Ghost_Car::Build_Model(int car_index) {
  const platform::VehicleList& list = platform::VehicleList::of(engine());
  const SceneObject& car = engine().resources().prototype(list.template_path(car_index));
  SceneObject& ghost = scene().create_object("Ghost_Car");
  ghost_.reset(&ghost);
  auto look = [&](const platform::Material& from) {
    auto m = std::make_shared<platform::Material>(from);
    m->name = from.name + " (Ghost)";
    m->shader = "transparent";
    m->texture.clear();
    m->color = Ghost_Color;
    m->emission = {Ghost_Color.r * 0.5f, Ghost_Color.g * 0.5f, Ghost_Color.b * 0.5f, 1.0f};
    m->lamp_emission = {0.0f, 0.0f, 0.0f, 1.0f};
    return m;
  };
  for (const auto& part : car.children()) {
    if (part->name() != "Body" && part->name().rfind("Wheel_", 0) != 0) continue;
    for (const auto* drawer : part->get_components_in_children<platform::MeshDrawer>(true)) {
      SceneObject& piece = ghost.add_child(drawer->object().name());
      // Where the piece sits in the car, through the parts between.
      const platform::Transform& at = drawer->object().transform();
      piece.transform().set_local_position(car.transform().inverse_transform_point(at.position()));
      piece.transform().set_local_rotation(glm::inverse(car.transform().rotation()) * at.rotation());
      piece.transform().set_local_scale(at.lossy_scale());
      auto& copy = piece.add_component<platform::MeshDrawer>();
      copy.parts = drawer->parts;
      copy.cast_shadows = false;
      copy.receive_shadows = false;
      for (int i = 0; i < drawer->material_count(); ++i) {
        const auto shared = drawer->shared_material(i);
        copy.add_material(look(shared ? *shared : platform::Material{}));
      }
    }
  }
}
