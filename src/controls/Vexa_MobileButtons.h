#pragma once
// The vehicle package's panel of on-screen driving buttons, with the game's
// camera button shown and hidden together with the others.
#include "controls/Vexa_UIController.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Vexa_MobileButtons : public platform::Component {
 public:
  platform::Ref<Vexa_UIController> change_Camera_Button;
};
