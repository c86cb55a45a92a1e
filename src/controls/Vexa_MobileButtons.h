#pragma once
// The vehicle package's panel of on-screen driving buttons, with the game's
// camera button shown and hidden together with the others.
#include "controls/Vexa_UIController.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneLookup.h"
#include "platform/vehicle/DrivingButtons.h"

class Vexa_SceneManager;

class Vexa_MobileButtons : public platform::DrivingButtons {
 public:
  platform::Ref<Vexa_UIController> change_Camera_Button;

  static void fields(platform::FieldList<Vexa_MobileButtons>& f);

  void set_visible(bool on) override;

 private:
  platform::SceneLookup<Vexa_SceneManager> manager_;  // whether the drive is the tutorial
};
