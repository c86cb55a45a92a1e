#include "controls/Vexa_InputManager.h"

Vexa_Inputs& Vexa_InputManager::GetInputs() { return Vexa_Inputs::Shared(); }

bool Vexa_InputManager::Nearly_Zero(double value) { return value > -0.001 && value < 0.001; }
