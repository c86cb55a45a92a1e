#pragma once
// The garage's mission list. The garage menu (Garage_UI_Canvas) adds it to
// its own object, on "Main_Canvas", when the menu is created; the rows of
// the missions panel are built from here.
#include "platform/core/Component.h"

class Mission_Manager : public platform::Component {};
