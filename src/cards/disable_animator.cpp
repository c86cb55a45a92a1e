// The cards' animation controllers name their last state's behaviour
// "disable_animator": the platform's DisableAnimator under the game's name,
// so a card holds the pose its last clip left it in.
#include "platform/animation/DisableAnimator.h"

CURBSIDE_STATE_BEHAVIOUR(platform::DisableAnimator, "disable_animator");
