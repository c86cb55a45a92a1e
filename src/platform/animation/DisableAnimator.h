#pragma once
// A state behaviour that switches its animator off when the state is
// entered: the pose stays as the previous state left it, and the animator
// restarts from its default state when it is enabled again.
#include "platform/animation/StateBehaviour.h"

namespace platform {

class DisableAnimator : public StateBehaviour {
 public:
  void on_state_enter(Animator& animator) override;
};

}  // namespace platform
