#pragma once
// Loads a scene by name when a control asks: a button's on_click calls
// `load` with the scene's name as its text argument,
//
//   {"target": "/Canvas/Exits", "component": "SceneLink", "op": "load", "text": "Garage"}
//
// For scenes made of platform parts alone (the vehicle demo), which have no
// component of the game's to leave by.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace platform {

class SceneLink : public Component {
 public:
  static void fields(FieldList<SceneLink>& f) { f.op("load", &SceneLink::load); }

  // Loads the scene named `scene` at the end of the frame.
  void load(const std::string& scene);
};

}  // namespace platform
