#pragma once
// A marker the garage scene carries; it has no fields or behaviour and
// nothing refers to it.
#include "platform/core/Component.h"

class Garage_Manager : public platform::Component {};
