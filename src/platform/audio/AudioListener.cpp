/*
 * Registers the listener component, whose volume AudioSystem::voices applies to each gain.
 */
#include "platform/audio/AudioListener.h"

#include "platform/core/Registry.h"

namespace platform {

CURBSIDE_COMPONENT(AudioListener);

}  // namespace platform
