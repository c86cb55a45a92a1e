/*
 * Registers the component type with the platform and adds no code.
 */
#include "garage/Car_Select_Canvas.h"

#include "platform/core/Registry.h"

CURBSIDE_COMPONENT(Car_Select_Canvas);
