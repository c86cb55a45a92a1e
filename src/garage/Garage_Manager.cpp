/*
 * Registers the Garage_Manager component type and defines no behaviour of its own.
 */
#include "garage/Garage_Manager.h"

#include "platform/core/Registry.h"

CURBSIDE_COMPONENT(Garage_Manager);
