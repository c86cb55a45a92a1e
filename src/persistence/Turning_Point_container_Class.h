#pragma once
// Restarts the game at the loading scene: on its first frame it loads
// scene-list position 0 asynchronously, letting it activate when ready.
#include "platform/core/Component.h"

class Turning_Point_container_Class : public platform::Component {
 public:
  void on_first_frame() override;
};
