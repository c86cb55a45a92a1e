/*
 * Switches an animator off from within its own state change.
 */
#include "cards/disable_animator.h"

#include "platform/animation/Animator.h"

CURBSIDE_STATE_BEHAVIOUR(disable_animator, "disable_animator");

void disable_animator::on_state_enter(platform::Animator& animator) { animator.set_enabled(false); }
