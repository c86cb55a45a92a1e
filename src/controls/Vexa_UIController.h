#pragma once
// One on-screen driving button of the vehicle package, with the game's camera
// button: a button on an object named "Change_Camera" switches the camera rig
// to its next view.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Vexa_UIController : public platform::Component {
 public:
  // Switches the scene's camera rig to its next view; nothing without one.
  void Change_Camera();
};
