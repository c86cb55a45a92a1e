/*
 * Registers the Mission_Manager component, which adds no behaviour to its base.
 */
#include "missions/Mission_Manager.h"

#include "platform/core/Registry.h"

CURBSIDE_COMPONENT(Mission_Manager);
