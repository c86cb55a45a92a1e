#pragma once
// Places the player's car at the start of the level on the driving scene's
// first frame and paints it with the paint chosen in the garage. The car
// comes from the vehicle package's vehicle list (car templates in car-index
// order) and registers with the session manager as the player car.
//
// Spawn points: the scene object "Spawn_Points" is laid out like the level
// trees: child L is difficulty level L (0 = the tutorial), its child V the
// start of the level with level index V.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace platform {
class Engine;
}

class Vexa_SceneManager;
class Vexa_CarControllerV3;

class Vexa_Spawner : public platform::Component {
 public:
  // Resource path of a car's paint record: Paint_Folder + "Garage_Car_" + (car index + 1).
  static constexpr const char* Paint_Folder = "Showcase/SOs/Paints/";
  // The car index of the only two-colour car.
  static constexpr int Two_Color_Car_Index = 3;
  // The vehicle list entry the extra spawn operations create (the entry
  // after the eight garage cars).
  static constexpr int Extra_Spawn_Entry = 8;

  // Fields, in their declared order.
  platform::Ref<platform::SceneObject> Spawn_Points;
  int spawn_point_counter = 0;
  int selectedIndex = -1;  // car index of the spawned car, from the store on the first frame (an owned car, else 0)
  platform::Ref<Vexa_SceneManager> SceneManager;

  static void fields(platform::FieldList<Vexa_Spawner>& f);

  void on_first_frame() override;

  // Paints the car template with the stored paint of car selectedIndex: the
  // template's "Body" materials (and on car index 3 its "White Line"
  // materials) are the ones its copies share, so the spawned car shows it.
  void Set_Skin_of_Car(Vexa_CarControllerV3& Car_to_Spawn);
  // Finds "Spawn_Points" again and tells whether it has a child at
  // spawn_point_counter.
  bool Is_There_More_Points();

  // Extra spawn operations, for controls: each creates a car through the
  // vehicle package as the controllable player car with its engine running,
  // and does nothing when the spawn point does not exist.
  void Start_Object();
  void Spawn_Next_Point();
  void Spawn_Selected_Point(int Spawn_Point_index);

  static std::string Paint_Record_Path(int car_index);
  // The car a drive goes in: the stored "Selected_Car_Index" when it names a
  // car the player owns, else car 0 with a warning.
  static int Drivable_Car(const platform::Engine& engine);

 private:
  void Trace_Player_Car(const Vexa_CarControllerV3& car) const;
  // Creates vehicle list entry `entry` at the placement of `at`.
  void Spawn_Entry(int entry, const platform::SceneObject& at);
};
