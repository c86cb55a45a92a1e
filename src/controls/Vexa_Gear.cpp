#include "controls/Vexa_Gear.h"

#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/UiRect.h"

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

void Vexa_Gear::on_create() {
  gear_type_y_positions = {D_Gear_Position, P_Gear_Position, R_Gear_Position};
  // nearly() compares magnitudes, so two rest heights of about the same size
  // (say +100 and -100) read as the same gear: the later one in D, P, R wins.
  for (std::size_t i = 0; i < gear_type_y_positions.size(); ++i)
    for (std::size_t j = i + 1; j < gear_type_y_positions.size(); ++j)
      if (nearly(gear_type_y_positions[i], gear_type_y_positions[j]))
        platform::log_warn("gear lever " + object().path() + ": rest heights " +
                           std::to_string(gear_type_y_positions[i]) + " and " +
                           std::to_string(gear_type_y_positions[j]) +
                           " differ in size by less than 2 and read as one gear");
  Gear_Last_y_Pos = Lever_Height();
  Current_Gear = Get_Current_Gear(Gear_Last_y_Pos);
}

int Vexa_Gear::Get_Current_Gear(float new_gear_pos) const {
  int gear = Current_Gear;
  for (std::size_t i = 0; i < gear_type_y_positions.size(); ++i)
    if (nearly(new_gear_pos, gear_type_y_positions[i])) gear = static_cast<int>(i);
  return gear;
}

float Vexa_Gear::Target_Gear_Pos(float y) const {
  const auto& l = gear_type_y_positions;
  if (l.empty()) return y;
  std::size_t i = 0;
  while (i + 1 < l.size()) {
    if (l[i] < y) break;
    if (l[i] - y <= y - l[i + 1]) break;
    ++i;
  }
  return l[i];
}

bool Vexa_Gear::nearly(float val_1, float val_2) { return std::abs(std::abs(val_2) - std::abs(val_1)) < 2.0f; }

void Vexa_Gear::on_pointer_down(const platform::PointerEvent& e) { Start_Pos_Y = e.position.y; }

// Screen pixels go straight onto the local height. A step that would reach
// D or R, or pass them, is dropped whole rather than clamped.
void Vexa_Gear::on_drag(const platform::PointerEvent& e) {
  const float y = Lever_Height() + (e.position.y - Start_Pos_Y);
  Start_Pos_Y = e.position.y;
  if (R_Gear_Position < y && y < D_Gear_Position) Set_Lever_Height(y);
}

void Vexa_Gear::on_end_drag(const platform::PointerEvent&) { Start_Snap(Target_Gear_Pos(Lever_Height())); }

void Vexa_Gear::Change_Gear_By_Click(float Y_Pos) { Start_Snap(Target_Gear_Pos(Y_Pos)); }

void Vexa_Gear::Start_Snap(float target) {
  Is_Ready_Reposition_Gear_Image = true;
  Gear_Last_y_Pos = Lever_Height();
  Gear_y_Pos_to_Update = (target - Gear_Last_y_Pos) / 10.0f;
  desired_Gear_y_Pos = target;
  Current_Gear = Get_Current_Gear(target);
}

// The step is fixed when the snap starts; the lever stops on the first frame
// that reaches or passes the target, not exactly on it.
void Vexa_Gear::on_frame() {
  if (!Is_Ready_Reposition_Gear_Image) return;
  if (Gear_Last_y_Pos > desired_Gear_y_Pos) {
    const float y = Lever_Height() + Gear_y_Pos_to_Update;
    Set_Lever_Height(y);
    Gear_Last_y_Pos = y;
    if (y <= desired_Gear_y_Pos) Is_Ready_Reposition_Gear_Image = false;
  } else if (Gear_Last_y_Pos < desired_Gear_y_Pos) {
    const float y = Lever_Height() + Gear_y_Pos_to_Update;
    Set_Lever_Height(y);
    Gear_Last_y_Pos = y;
    if (y >= desired_Gear_y_Pos) Is_Ready_Reposition_Gear_Image = false;
  }
}

// The transform holds the height; an anchored rectangle on the lever follows it.
float Vexa_Gear::Lever_Height() const {
  if (auto* r = object().get_component<platform::UiRect>()) r->sync();
  return transform().local_position().y;
}

void Vexa_Gear::Set_Lever_Height(float y) {
  platform::Vec3 p = transform().local_position();
  p.y = y;
  transform().set_local_position(p);
}
