#pragma once
// The garage's car showcase. Every garage car stands on its own platform
// under the scene object "Cars", in car-index order; one car at a time is on
// show at Showcase_pos in front of the camera. The step controls slide the
// car on show off to one side and its neighbour on, and the paint buttons
// repaint the car on show and store the chosen paint index. The garage menu
// (Garage_UI_Canvas) reads current_car_index to price, sell and choose the
// car on show.
//
// Painting works on each renderer's own material copies, never on the shared
// material, so repainting one car never recolours another: the parts that
// take the paint are the copies of the materials named "Body" (every car)
// and "White Line" (the stripe of the two-colour car, car index 3).
//
// A paint index outside its colour list (an old or edited save, a button
// authored past the end of a list) shows the list's first colour and logs
// one warning per index and list; a passed index that is outside is stored
// as 0, so what the store holds is what the garage shows.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Sequence.h"
#include "platform/ui/Button.h"

class Car_Platform;
class Save_Manager;
namespace platform {
class Material;
}

class Garage_Canvas : public platform::Component {
 public:
  // Resource path of a car's paint record: Paint_Folder + "Garage_Car_" + (car index + 1).
  static constexpr const char* Paint_Folder = "Showcase/SOs/Paints/";
  static constexpr int Two_Color_Car_Index = 3;
  static constexpr float Slide_Seconds = 0.5f;

  platform::Ref<Save_Manager> saveManager;  // added to this object when it is created
  // World positions, fixed here rather than authored: where a car waits
  // after the player stepped past it to the right, the showcase, and where
  // a car waits after the player stepped back to the left.
  const platform::Vec3 Left_Stay_Pos{12.6f, -15.5f, 40.0f};
  const platform::Vec3 Showcase_pos{-0.2f, -15.5f, 40.0f};
  const platform::Vec3 Right_Stay_pos{-20.0f, -15.5f, 40.0f};
  platform::Ref<platform::Button> Change_Car_Left_Button;   // the scene binds its step controls itself
  platform::Ref<platform::Button> Change_Car_Right_Button;
  std::vector<platform::Ref<Car_Platform>> All_Avaible_Cars;  // by car index
  std::vector<platform::Ref<platform::SceneObject>> Cars_Default_Transforms;  // the platforms as found
  int current_car_index = 0;  // the car on show

  static void fields(platform::FieldList<Garage_Canvas>& f);
  static std::string Paint_Record_Path(int car_index);

  void on_create() override;
  void on_first_frame() override;

  void Change_Car_to_Right();
  void Change_Car_to_Left();
  // Paints the car on show with colour skin_index of its list(s) and stores
  // the index; free, and the car need not be owned.
  void Set_Skin_of_Current_Car(int skin_index);
  // Paints the car on show from its stored paint indexes.
  void Set_Current_Skin();
  // A slide of `obj` to the world position `desired_pos` over `timeTo`
  // seconds; the caller starts it.
  platform::Sequence Change_Position_in_Seconds(platform::Ref<platform::SceneObject> obj, platform::Vec3 desired_pos,
                                                float timeTo);

  // The platform of the car on show, or nullptr when there are none.
  Car_Platform* Car_On_Show() const;

 private:
  enum class Part { body, line };
  // Calls f with every own material copy of the car on show that takes the
  // paint: "Body" copies, and on the two-colour car "White Line" copies.
  void For_Each_Painted_Copy(const std::function<void(platform::Material&, Part)>& f);
  void Step_To(int index, const platform::Vec3& leaving_to);
};
