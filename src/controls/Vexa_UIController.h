#pragma once
// One on-screen driving button of the vehicle package, with the game's camera
// button: the button on the object named "Change_Camera" switches the camera
// rig to its next view.
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/vehicle/DrivingButton.h"
#include "platform/vehicle/VehicleCamera.h"

class Vexa_UIController : public platform::DrivingButton {
 public:
  platform::Ref<platform::VehicleCamera> camera;  // the scene's camera rig

  static void fields(platform::FieldList<Vexa_UIController>& f);

  // Switches the camera rig to its next view; nothing without one.
  void Change_Camera();

  void on_create() override;
};
