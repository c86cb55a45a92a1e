#include "controls/Vexa_MobileButtons.h"

#include "platform/core/Registry.h"

CURBSIDE_COMPONENT(Vexa_MobileButtons);
