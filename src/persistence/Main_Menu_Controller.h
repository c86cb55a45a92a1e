#pragma once
// The routing scene's component (scene-list position 1), passed on every
// launch after the first drive has started. When created it seeds the
// first-run values, then sends a player who finished or skipped the
// tutorial to "Garage" and everyone else back into the tutorial drive, "Map".
#include "platform/core/Component.h"

class Main_Menu_Controller : public platform::Component {
 public:
  void on_create() override;
};
