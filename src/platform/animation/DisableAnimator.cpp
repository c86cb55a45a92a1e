/*
 * Registers a behaviour that disables its animator on entry, before the clip is sampled.
 */
#include "platform/animation/DisableAnimator.h"

#include "platform/animation/Animator.h"

namespace platform {

CURBSIDE_STATE_BEHAVIOUR(DisableAnimator, "DisableAnimator");

void DisableAnimator::on_state_enter(Animator& animator) { animator.set_enabled(false); }

}  // namespace platform
