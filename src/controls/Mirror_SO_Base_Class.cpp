/*
 * Registers the record that supplies the mirror cameras' shared render targets.
 */
#include "controls/Mirror_SO_Base_Class.h"

CURBSIDE_RECORD(Mirror_SO_Base_Class);
