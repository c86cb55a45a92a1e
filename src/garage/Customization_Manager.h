#pragma once
// Dresses one car model: the texts of its number plate and of the four
// lettering spots on the body (right door, left door, cowling, tailboard),
// the body colour, and an apron part mounted at the model's apron anchor.
// A plain object bound to the model it is made with, not a component; its
// parts are the model's active objects named "Plate", "RightDoorText",
// "LeftDoorText", "CowlingText", "TailboardText" (3D text labels) and
// "Apron". A part the model lacks stays empty, and an operation that needs
// it ends in a Fault naming it. Nothing it does is stored.
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text3D.h"

class Customization_Manager {
 public:
  platform::Ref<platform::SceneObject> Vehicle_Model;
  platform::Ref<platform::Text3D> PlateText;
  platform::Ref<platform::Text3D> RightDoorText;
  platform::Ref<platform::Text3D> LeftDoorText;
  platform::Ref<platform::Text3D> CowlingText;
  platform::Ref<platform::Text3D> TailboardText;
  platform::Ref<platform::SceneObject> Apron;

  explicit Customization_Manager(platform::SceneObject& vehicleModel);

  // Finds the labelled parts in the model; when several objects bear one
  // name, the last in hierarchy order wins.
  void Set_Variables();
  void Set_Plate(const std::string& plate_text);
  void Set_Vehicle_Texts(const std::string& right_door_text, const std::string& left_door_text,
                         const std::string& cowling_door_text, const std::string& tailboard_door_text);
  // Paints the model's own copies of its "Body" materials.
  void Set_Car_Color(const platform::Color& desired_color);
  // Moves the apron part to the anchor and makes it a child of the model,
  // keeping its world position and rotation.
  void Set_Apron(platform::SceneObject& apron);

  // True when the name is longer than desired_name and begins with it: a
  // renderer's copy of "Body" ("Body" plus its instance suffix) matches, a
  // material named just "Body" does not.
  static bool Compare_Material_Names(std::string_view material_instance_name, std::string_view desired_name);
};
