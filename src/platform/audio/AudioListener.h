#pragma once
// Where the scene is heard from, usually on the player's camera. One per
// scene: the first active, enabled listener hears. With none, or with it
// disabled (the pause menu switches it off), everything is silent; sounds
// keep their clocks running.
#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace platform {

class AudioListener : public Component {
 public:
  float volume = 1.0f;  // of everything heard

  static void fields(FieldList<AudioListener>& f) { f.add("volume", &AudioListener::volume); }
};

}  // namespace platform
