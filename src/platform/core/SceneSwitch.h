#pragma once
// Loads another scene on its first frame, by position in the scene list.
// Used by the small start-up scenes and by tools; the game's own scenes
// use their own components.
#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace platform {

class SceneSwitch : public Component {
 public:
  int position = 1;
  bool asynchronous = true;

  static void fields(FieldList<SceneSwitch>& f) {
    f.add("position", &SceneSwitch::position);
    f.add("asynchronous", &SceneSwitch::asynchronous);
  }
  void on_first_frame() override;
};

}  // namespace platform
