#pragma once
// The card scene's state behaviour: when its animation state is entered it
// switches off the animator that runs the state, so a card holds the pose
// its last clip left it in. Attached by name in the cards' controllers
// ("behaviours": ["disable_animator"]).
#include "platform/animation/StateBehaviour.h"

class disable_animator : public platform::StateBehaviour {
 public:
  void on_state_enter(platform::Animator& animator) override;
};
