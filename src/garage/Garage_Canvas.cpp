#include "garage/Garage_Canvas.h"

#include <algorithm>
#include <functional>

#include "garage/Car_Platform.h"
#include "garage/Garage_Cars_1_color_SO_Base_Class.h"
#include "garage/Garage_Cars_2_color_SO_Base_Class.h"
#include "persistence/Save_Manager.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/core/Trace.h"
#include "platform/render/Material.h"
#include "platform/render/MeshDrawer.h"
#include "platform/resources/Resources.h"
#include "platform/store/PreferenceStore.h"

CURBSIDE_COMPONENT(Garage_Canvas);

using platform::Material;

namespace {

// A renderer's copy is named after its material plus the instance suffix;
// the part it paints is that name with the suffix cut off.
bool is_copy_of(const Material& copy, std::string_view name) {
  // Only the length of the suffix is used, its text is not compared. The rest must equal the name
  // in full, so a copy of "Bodywork" does not pass as "Body".
  const std::size_t suffix = Material::instance_suffix.size();
  return copy.name.size() >= suffix && std::string_view(copy.name).substr(0, copy.name.size() - suffix) == name;
}

void trace_car_on_show(int index) { platform::Trace::emit("car_on_show", {{"index", index}}); }

}  // namespace

void Garage_Canvas::fields(platform::FieldList<Garage_Canvas>& f) {
  f.add("Change_Car_Left_Button", &Garage_Canvas::Change_Car_Left_Button);
  f.add("Change_Car_Right_Button", &Garage_Canvas::Change_Car_Right_Button);
  f.add("current_car_index", &Garage_Canvas::current_car_index);
  f.op("Change_Car_to_Right", &Garage_Canvas::Change_Car_to_Right);
  f.op("Change_Car_to_Left", &Garage_Canvas::Change_Car_to_Left);
  f.op("Set_Skin_of_Current_Car", &Garage_Canvas::Set_Skin_of_Current_Car);
  f.op("Set_Current_Skin", &Garage_Canvas::Set_Current_Skin);
}

std::string Garage_Canvas::Paint_Record_Path(int car_index) {
  // Record numbers start at 1: car index 3 gives "Showcase/SOs/Paints/Garage_Car_4".
  return std::string(Paint_Folder) + "Garage_Car_" + std::to_string(car_index + 1);
}

void Garage_Canvas::on_create() {
  auto& cars = platform::require(scene().find("Cars"), "scene object \"Cars\" for the garage's platforms");
  // The order in which the platforms are found becomes the car index, which also selects the paint
  // record and the save keys, so reordering them under "Cars" gives cars each other's paint.
  for (auto* platform : cars.get_components_in_children<Car_Platform>(true)) {
    All_Avaible_Cars.emplace_back(platform);
    Cars_Default_Transforms.emplace_back(&platform->object());
  }
  // Added here because on_first_frame already calls it.
  saveManager.reset(&object().add_component<Save_Manager>());
}

void Garage_Canvas::on_first_frame() {
  if (auto* shown = Car_On_Show()) {
    // The first car is placed at once, without a slide; the other platforms stay where the scene
    // put them.
    shown->object().transform().set_position(Showcase_pos);
    shown->is_Selected = true;
  }
  saveManager->Set_Car_Modifies();
  Set_Current_Skin();
  trace_car_on_show(current_car_index);
}

Car_Platform* Garage_Canvas::Car_On_Show() const {
  // An empty list or an index outside it gives nullptr, and painting then does nothing.
  if (current_car_index < 0 || current_car_index >= static_cast<int>(All_Avaible_Cars.size())) return nullptr;
  return All_Avaible_Cars[static_cast<std::size_t>(current_car_index)].get();
}

void Garage_Canvas::Change_Car_to_Right() {
  // The last car has no right neighbour: with 5 cars and index 4 the test is 5 <= 5 and the step
  // is ignored.
  if (static_cast<int>(All_Avaible_Cars.size()) <= current_car_index + 1) return;
  Step_To(current_car_index + 1, Left_Stay_Pos);
}

void Garage_Canvas::Change_Car_to_Left() {
  if (current_car_index <= 0) return;
  Step_To(current_car_index - 1, Right_Stay_pos);
}

// Both slides start now, and the index moves at once: nothing waits for the
// slides, so a step pressed again mid-slide starts new slides from where the
// cars are, and the slide started last decides where a car comes to rest.
void Garage_Canvas::Step_To(int index, const platform::Vec3& leaving_to) {
  Car_Platform& arriving = *All_Avaible_Cars.at(static_cast<std::size_t>(index));
  // The leaving car is looked up through current_car_index, so this must come before the index
  // changes below.
  Car_Platform& leaving = *All_Avaible_Cars.at(static_cast<std::size_t>(current_car_index));
  start_sequence(Change_Position_in_Seconds(&arriving.object(), Showcase_pos, Slide_Seconds));
  start_sequence(Change_Position_in_Seconds(&leaving.object(), leaving_to, Slide_Seconds));
  leaving.is_Selected = false;
  // The arriving car is on show now, so its turntable runs for it too.
  arriving.is_Selected = true;
  // Set_Current_Skin picks its car by this index; called before this line, it would repaint the
  // leaving car.
  current_car_index = index;
  Set_Current_Skin();
  trace_car_on_show(current_car_index);
}

// The parameters are values, not references, because the sequence goes on running after the caller
// has returned.
platform::Sequence Garage_Canvas::Change_Position_in_Seconds(platform::Ref<platform::SceneObject> obj,
                                                             platform::Vec3 desired_pos, float timeTo) {
  if (!obj) co_return;
  const platform::Vec3 start = obj->transform().position();
  float t = 0.0f;
  while (true) {
    // Progress is a fraction of the whole slide: with timeTo 0.5 and frames of 0.125 seconds each
    // pass adds 0.25, so the fourth reaches the goal. A timeTo of 0 or less gets there in the
    // first pass.
    t += timeTo > 0.0f ? engine().time().dt / timeTo : 1.0f;
    const float k = std::clamp(t, 0.0f, 1.0f);
    // The last step lands exactly on the goal, whatever the rounding.
    obj->transform().set_position(k >= 1.0f ? desired_pos : start + (desired_pos - start) * k);
    co_await platform::next_frame();
    // The reference may have become empty during the wait, so it is tested again before the next
    // pass uses it.
    if (t >= 1.0f || !obj) break;
  }
}

void Garage_Canvas::For_Each_Painted_Copy(const std::function<void(Material&, Part)>& f) {
  Car_Platform* shown = Car_On_Show();
  if (!shown) return;
  // On the other cars a "White Line" copy is left alone, as their records hold a single colour
  // list.
  const bool two_color = current_car_index == Two_Color_Car_Index;
  for (auto* drawer : shown->object().get_components_in_children<platform::MeshDrawer>(true)) {
    for (const auto& copy : drawer->materials()) {
      if (!copy) continue;
      if (is_copy_of(*copy, "Body")) f(*copy, Part::body);
      else if (two_color && is_copy_of(*copy, "White Line")) f(*copy, Part::line);
    }
  }
}

void Garage_Canvas::Set_Current_Skin() {
  const int n = current_car_index;
  const std::string path = Paint_Record_Path(n);
  auto& store = engine().store();
  auto& resources = engine().resources();
  For_Each_Painted_Copy([&](Material& copy, Part part) {
    if (n == Two_Color_Car_Index) {
      auto record = resources.record<Garage_Cars_2_color_SO_Base_Class>(path);
      if (part == Part::body) {
        copy.set_color(record->Body_Color_At(record->Usable_Body_Index(store.get_int(Save_Keys::Car_Color_3_Main))));
      } else {
        copy.set_color(record->Line_Color_At(record->Usable_Line_Index(store.get_int(Save_Keys::Car_Color_3_Line))));
      }
    } else {
      auto record = resources.record<Garage_Cars_1_color_SO_Base_Class>(path);
      copy.set_color(record->Color_At(record->Usable_Index(store.get_int(Save_Keys::Car_Color(n)))));
    }
  });
}

void Garage_Canvas::Set_Skin_of_Current_Car(int skin_index) {
  const int n = current_car_index;
  const std::string path = Paint_Record_Path(n);
  auto& store = engine().store();
  auto& resources = engine().resources();
  int painted = -1;
  For_Each_Painted_Copy([&](Material& copy, Part part) {
    if (n == Two_Color_Car_Index) {
      auto record = resources.record<Garage_Cars_2_color_SO_Base_Class>(path);
      if (part == Part::body) {
        const int k = record->Usable_Body_Index(skin_index);
        copy.set_color(record->Body_Color_At(k));
        store.set_int(Save_Keys::Car_Color_3_Main, k);
        record->Current_Color_1 = copy.color;
        painted = k;
      } else {
        const int k = record->Usable_Line_Index(skin_index);
        copy.set_color(record->Line_Color_At(k));
        store.set_int(Save_Keys::Car_Color_3_Line, k);
        record->Current_Color_2 = copy.color;
      }
    } else {
      auto record = resources.record<Garage_Cars_1_color_SO_Base_Class>(path);
      const int k = record->Usable_Index(skin_index);
      copy.set_color(record->Color_At(k));
      store.set_int(Save_Keys::Car_Color(n), k);
      record->Current_Color = copy.color;
      painted = k;
    }
  });
  if (painted >= 0) platform::Trace::emit("paint", {{"car", n}, {"index", painted}});
  // The player's choice reaches the disk now, not at the next scene change.
  if (store.dirty()) store.flush();
}
