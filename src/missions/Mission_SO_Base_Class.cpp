#include "missions/Mission_SO_Base_Class.h"

CURBSIDE_RECORD(Mission_SO_Base_Class);
