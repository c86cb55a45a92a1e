#pragma once
// A stand-in for a way out of a scene whose own component is not written
// yet (the drive's parking, the card pick, the tutorial's skip button and
// cash card): a control bound to Leave writes the presence flag Flag when
// one is set, then loads Scene at once. It keeps the chain of scenes
// playable from end to end; each scene's real components replace it.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

class Placeholder_Exit : public platform::Component {
 public:
  std::string Scene;
  std::string Flag;

  static void fields(platform::FieldList<Placeholder_Exit>& f) {
    f.add("Scene", &Placeholder_Exit::Scene);
    f.add("Flag", &Placeholder_Exit::Flag);
    f.op("Leave", &Placeholder_Exit::Leave);
  }

  void Leave();
};
