#include "session/Vexa_Park_Place.h"

#include "platform/core/Registry.h"
#include "session/Vexa_SceneManager.h"

CURBSIDE_COMPONENT(Vexa_Park_Place);

void Vexa_Park_Place::fields(platform::FieldList<Vexa_Park_Place>& f) {
  f.add("Arrow", &Vexa_Park_Place::Arrow);
  f.add("yellow", &Vexa_Park_Place::yellow);
  f.add("red", &Vexa_Park_Place::red);
  f.add("green", &Vexa_Park_Place::green);
  f.add("is_Entered_Any", &Vexa_Park_Place::is_Entered_Any);
}

bool Vexa_Park_Place::Is_Inside(const platform::Vec3&) const { return false; }
bool Vexa_Park_Place::Check_all_Transforms() const { return false; }
platform::Color Vexa_Park_Place::Place_Color() const { return platform::Color(0.0f); }
bool Vexa_Park_Place::Is_Green() const { return false; }
bool Vexa_Park_Place::Is_Red() const { return false; }
bool Vexa_Park_Place::Is_Yellow() const { return false; }
void Vexa_Park_Place::on_create() {}
void Vexa_Park_Place::on_first_frame() {}
void Vexa_Park_Place::on_trigger_enter(platform::Collider&) {}
void Vexa_Park_Place::on_trigger_stay(platform::Collider&) {}
void Vexa_Park_Place::on_trigger_exit(platform::Collider&) {}
void Vexa_Park_Place::Set_Place_Color(const platform::Color&) {}
void Vexa_Park_Place::Record_Vehicle() {}
void Vexa_Park_Place::Show_Tutorial_Arrow(bool) const {}
void Vexa_Park_Place::Green_Actions() {}
