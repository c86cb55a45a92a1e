/*
 * Registers the traffic group component; its behaviour is inline in the class.
 */
#include "platform/traffic/TrafficGroup.h"

#include "platform/core/Registry.h"

namespace platform {

CURBSIDE_COMPONENT_AS(platform::TrafficGroup, "TrafficGroup");

}  // namespace platform
