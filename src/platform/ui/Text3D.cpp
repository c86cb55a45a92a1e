/*
 * Registers the world label, whose methods are inline in its header.
 */
#include "platform/ui/Text3D.h"

#include "platform/core/Registry.h"

namespace platform {

CURBSIDE_COMPONENT_AS(platform::Text3D, "Text3D");

}  // namespace platform
