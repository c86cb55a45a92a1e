/*
 * Empties the preference store and traces how many keys were removed.
 */
#include "persistence/start.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Trace.h"
#include "platform/store/PreferenceStore.h"

CURBSIDE_COMPONENT(start);

void start::on_first_frame() {
  auto& store = engine().store();
  // Counted before the erase, which leaves nothing to count.
  const auto erased = store.keys().size();
  store.erase_all();
  platform::Trace::emit("store_reset", {{"erased", erased}});
}
