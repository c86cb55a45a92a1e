#pragma once
// The player's car: the vehicle package's car plus what the game adds to it.
// The on-screen gear lever (Vexa_Gear) decides the driving direction and how
// the pedals act; P cuts all input and, with a green parking place, wins the
// level; entering R holds the handbrake until the car has slowed down; speed
// tiers go to the HUD's banner and the distance to the session manager; the
// mirror cameras draw into the shared mirror targets.
#include <vector>

#include "controls/Vexa_Gear.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Sequence.h"
#include "platform/render/Camera.h"

class Vexa_SceneManager;

class Vexa_CarControllerV3 : public platform::Component {
 public:
  platform::Ref<Vexa_SceneManager> SceneManager;
  // Corners of the car, tested against a parking place's footprint.
  platform::Ref<platform::SceneObject> FL_Park_Check;
  platform::Ref<platform::SceneObject> FR_Park_Check;
  platform::Ref<platform::SceneObject> RL_Park_Check;
  platform::Ref<platform::SceneObject> RR_Park_Check;
  // Set when the handbrake sequence starts on entering R, cleared in D.
  bool is_reverse_gear = false;
  int Gear_Type = Vexa_Gear::Gear_P;  // 0 = D, 1 = P, 2 = R
  platform::Ref<Vexa_Gear> Gear_Object;
  bool is_Gear_Set = false;
  std::vector<platform::Ref<platform::Camera>> All_Cameras;

  static void fields(platform::FieldList<Vexa_CarControllerV3>& f);

  // Follows the lever; called from the car's per-frame work.
  void Set_Gear_Type();
  // Holds the handbrake on until the car is at 5 km/h or slower.
  platform::Sequence Apply_Handbrake();
};
