#pragma once
// Store reset: erases every key of the save on its first frame, returning the
// game to a first run (the next seeding writes the first-run values again).
// No scene of the normal flow carries it; it is for a reset scene or object.
// Like other direct writes it does not flush: the empty store reaches the
// disk with the next flush or at a clean exit.
#include "platform/core/Component.h"

class start : public platform::Component {
 public:
  void on_first_frame() override;
};
