#include "controls/Vexa_UIController.h"

#include "platform/core/Registry.h"

CURBSIDE_COMPONENT(Vexa_UIController);

void Vexa_UIController::Change_Camera() {}
