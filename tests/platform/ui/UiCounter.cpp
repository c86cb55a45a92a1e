/*
 * Registers test::UiCounter as "UiCounter", the name that authored bindings give.
 */
#include "UiCounter.h"

#include "platform/core/Registry.h"

CURBSIDE_COMPONENT_AS(test::UiCounter, "UiCounter");
