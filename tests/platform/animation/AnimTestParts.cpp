/*
 * Registers both components and implements the one event handler that can switch off or destroy
 * its own animator.
 */
#include "platform/animation/AnimTestParts.h"

#include "platform/animation/Animator.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"

namespace test {

CURBSIDE_COMPONENT(AnimEventProbe);
CURBSIDE_COMPONENT(Tint);

void AnimEventProbe::Hit() {
  // Logged first, because note needs the object's name.
  note("hit");
  if (disable_on_hit) object().get_component<platform::Animator>()->set_enabled(false);
  if (destroy_on_hit) scene().destroy(object());
}

}  // namespace test
