#include "persistence/Placeholder_Exit.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/store/PreferenceStore.h"

CURBSIDE_COMPONENT(Placeholder_Exit);

void Placeholder_Exit::Leave() {
  // Presence flags always hold 1; like the game's other direct writes of a
  // flag this one is not flushed here.
  if (!Flag.empty()) engine().store().set_int(Flag, 1);
  engine().load_scene(Scene);
}
