#include "controls/Vexa_Ray.h"

#include "platform/core/Registry.h"

CURBSIDE_COMPONENT(Vexa_Ray);

void Vexa_Ray::fields(platform::FieldList<Vexa_Ray>& f) {
  f.add("Down_Pos_Y", &Vexa_Ray::Down_Pos_Y);
  f.add("Up_Pos_Y", &Vexa_Ray::Up_Pos_Y);
  f.add("current_Canvas", &Vexa_Ray::current_Canvas);
  f.add("D_Pos", &Vexa_Ray::D_Pos);
  f.add("P_Pos", &Vexa_Ray::P_Pos);
  f.add("R_Pos", &Vexa_Ray::R_Pos);
  f.add("gear_y_Positions", &Vexa_Ray::gear_y_Positions);
  f.add("Gear", &Vexa_Ray::Gear);
}

float Vexa_Ray::Target_Gear_Pos(float y) const { return y; }
void Vexa_Ray::on_create() {}
void Vexa_Ray::on_first_frame() {}
void Vexa_Ray::on_pointer_down(const platform::PointerEvent&) {}
void Vexa_Ray::on_pointer_up(const platform::PointerEvent&) {}
float Vexa_Ray::Canvas_Height(const platform::PointerEvent& e) const { return e.position.y; }
