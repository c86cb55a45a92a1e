#include "controls/Vexa_Gear.h"

#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

CURBSIDE_COMPONENT(Vexa_Gear);

void Vexa_Gear::fields(platform::FieldList<Vexa_Gear>& f) {
  f.add("Current_Gear", &Vexa_Gear::Current_Gear);
  f.add("D_Gear_Position", &Vexa_Gear::D_Gear_Position);
  f.add("R_Gear_Position", &Vexa_Gear::R_Gear_Position);
  f.add("P_Gear_Position", &Vexa_Gear::P_Gear_Position);
  f.add("gear_type_y_positions", &Vexa_Gear::gear_type_y_positions);
  f.add("Gear_Last_y_Pos", &Vexa_Gear::Gear_Last_y_Pos);
  f.add("Start_Pos_Y", &Vexa_Gear::Start_Pos_Y);
  f.add("Is_Ready_Reposition_Gear_Image", &Vexa_Gear::Is_Ready_Reposition_Gear_Image);
  f.add("Gear_y_Pos_to_Update", &Vexa_Gear::Gear_y_Pos_to_Update);
  f.add("desired_Gear_y_Pos", &Vexa_Gear::desired_Gear_y_Pos);
  f.op("Change_Gear_By_Click", &Vexa_Gear::Change_Gear_By_Click);
}

void Vexa_Gear::on_create() {}
void Vexa_Gear::on_frame() {}
void Vexa_Gear::on_pointer_down(const platform::PointerEvent&) {}
void Vexa_Gear::on_drag(const platform::PointerEvent&) {}
void Vexa_Gear::on_end_drag(const platform::PointerEvent&) {}
void Vexa_Gear::Change_Gear_By_Click(float) {}
int Vexa_Gear::Get_Current_Gear(float) const { return Current_Gear; }
float Vexa_Gear::Target_Gear_Pos(float y) const { return y; }
bool Vexa_Gear::nearly(float a, float b) { return std::abs(std::abs(b) - std::abs(a)) < 2.0f; }
float Vexa_Gear::Lever_Height() const { return transform().local_position().y; }
void Vexa_Gear::Set_Lever_Height(float) {}
void Vexa_Gear::Start_Snap(float) {}
