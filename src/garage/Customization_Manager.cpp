/*
 * Searches one vehicle model for its label and apron objects when constructed, then writes texts
 * and places an apron through the references it kept. Painting does not use that search: each call
 * walks the model's mesh drawers and picks materials by the start of their names. Objects
 * activated or renamed later are found only by calling Set_Variables again.
 */
#include "garage/Customization_Manager.h"

#include <functional>

#include "platform/render/Material.h"
#include "platform/render/MeshDrawer.h"

using platform::SceneObject;

namespace {

void for_each_active(SceneObject& obj, const std::function<void(SceneObject&)>& f) {
  // An inactive object ends the walk for its whole subtree, so an active label below it is not
  // found either.
  if (!obj.active_self()) return;
  f(obj);
  for (const auto& child : obj.children()) for_each_active(*child, f);
}

}  // namespace

Customization_Manager::Customization_Manager(SceneObject& vehicleModel) : Vehicle_Model(vehicleModel) {
  Set_Variables();
}

void Customization_Manager::Set_Variables() {
  const std::pair<const char*, platform::Ref<platform::Text3D>*> labels[] = {
      {"Plate", &PlateText},
      {"RightDoorText", &RightDoorText},
      {"LeftDoorText", &LeftDoorText},
      {"CowlingText", &CowlingText},
      {"TailboardText", &TailboardText},
  };
  for_each_active(*Vehicle_Model, [&](SceneObject& obj) {
    for (const auto& [name, field] : labels)
      if (obj.name() == name) field->reset(obj.get_component<platform::Text3D>());
    if (obj.name() == "Apron") Apron.reset(&obj);
  });
}

void Customization_Manager::Set_Plate(const std::string& plate_text) { PlateText->set_text(plate_text); }

void Customization_Manager::Set_Vehicle_Texts(const std::string& right_door_text, const std::string& left_door_text,
                                              const std::string& cowling_door_text,
                                              const std::string& tailboard_door_text) {
  RightDoorText->set_text(right_door_text);
  LeftDoorText->set_text(left_door_text);
  CowlingText->set_text(cowling_door_text);
  TailboardText->set_text(tailboard_door_text);
}

void Customization_Manager::Set_Car_Color(const platform::Color& desired_color) {
  for (auto* drawer : Vehicle_Model->get_components_in_children<platform::MeshDrawer>(true))
    for (const auto& copy : drawer->materials())
      if (copy && Compare_Material_Names(copy->name, "Body")) copy->set_color(desired_color);
}

void Customization_Manager::Set_Apron(SceneObject& apron) {
  // The part goes to the anchor before it changes parent, because the new parent keeps its world
  // placement; only the position is copied, not the anchor's rotation.
  apron.transform().set_position(Apron->transform().position());
  apron.set_parent(&*Vehicle_Model, true);
}

bool Customization_Manager::Compare_Material_Names(std::string_view material_instance_name,
                                                   std::string_view desired_name) {
  // "Body" against "Body" gives an empty head and fails, while any longer name passes on its first
  // four characters, "Bodywork" included.
  const std::string_view head = material_instance_name.size() > desired_name.size()
                                    ? material_instance_name.substr(0, desired_name.size())
                                    : std::string_view();
  return head == desired_name;
}
