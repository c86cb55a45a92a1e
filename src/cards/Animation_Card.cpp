/*
 * Unlocks a dealt card's button once its entry animation calls for it; a card without one is a
 * fault.
 */
#include "cards/Animation_Card.h"

#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"

CURBSIDE_COMPONENT(Animation_Card);

void Animation_Card::End_Reach_Center_anim() {
  platform::require(object().get_component_in_children<platform::Button>(true), "button on the card " + object().name())
      .set_interactable(true);
}
