#pragma once
// The car model of the win scene (the scene object "CarModel"): when it is
// created it builds, below its own object, the car the player drove (the
// stored "Selected_Car_Index"), in its stored paint, from the same template
// the drive spawned: the body and the wheels, without the car's physics,
// cameras or sounds. The glasshouse (the glass with the roof and what sits on
// it) is split off into a part named "GLASS", hinged at the back of the roof,
// so that the win scene can open it; seats show in the cabin below.
//
//   CarModel (this)
//     Model
//       Body, Wheel_FL ...       copies of the template's parts
//       Interior                 seats and dashboard
//       GLASS                    at the hinge
//         Canopy                 the glasshouse parts of the body
#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace platform {
class SceneObject;
}

class Win_Car_Model : public platform::Component {
 public:
  int car_index = -1;  // the car shown, once built

  static void fields(platform::FieldList<Win_Car_Model>& f) { f.add("car_index", &Win_Car_Model::car_index); }

  void on_create() override;

 private:
  void Build(platform::SceneObject& model, const platform::SceneObject& car);
  void Paint(platform::SceneObject& model);
};
