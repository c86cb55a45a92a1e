#include "controls/Vexa_CarControllerV3.h"

#include "platform/core/Registry.h"

CURBSIDE_COMPONENT(Vexa_CarControllerV3);

void Vexa_CarControllerV3::fields(platform::FieldList<Vexa_CarControllerV3>& f) {
  f.add("FL_Park_Check", &Vexa_CarControllerV3::FL_Park_Check);
  f.add("FR_Park_Check", &Vexa_CarControllerV3::FR_Park_Check);
  f.add("RL_Park_Check", &Vexa_CarControllerV3::RL_Park_Check);
  f.add("RR_Park_Check", &Vexa_CarControllerV3::RR_Park_Check);
}

void Vexa_CarControllerV3::Set_Gear_Type() {}
platform::Sequence Vexa_CarControllerV3::Apply_Handbrake() { co_return; }
