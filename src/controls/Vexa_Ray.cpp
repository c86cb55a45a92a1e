/*
 * Turns a tap into a gear change. Press and release heights become canvas units, the release picks
 * a zone, and the lever goes to its own rest height for that gear. Pointer handling relies on the
 * lever found at creation and the canvas found on the first frame.
 */
#include "controls/Vexa_Ray.h"

#include <cmath>

#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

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

// Unlike the lever's own rule, a height exactly halfway between two zones
// goes to the lower zone.
float Vexa_Ray::Target_Gear_Pos(float y) const {
  const auto& z = gear_y_Positions;
  if (z.empty()) return y;
  std::size_t i = 0;
  while (i + 1 < z.size()) {
    if (z[i] <= y) break;
    // With the default zones D ends at 856 - 156 / 2 = 778: 779 stays in D, 778 moves on to P.
    if (z[i] - std::abs(z[i] - z[i + 1]) / 2.0f < y) break;
    ++i;
  }
  return z[i];
}

void Vexa_Ray::on_create() {
  gear_y_Positions = {D_Pos, P_Pos, R_Pos};
  if (auto* parent = object().parent()) Gear = parent->get_component_in_children<Vexa_Gear>();
}

void Vexa_Ray::on_first_frame() {
  auto* hud = scene().find("VexaCanvas");
  current_Canvas = hud ? hud->get_component<platform::Canvas>() : nullptr;
}

void Vexa_Ray::on_pointer_down(const platform::PointerEvent& e) { Down_Pos_Y = Canvas_Height(e); }

// Only a release at exactly the press height is a tap.
void Vexa_Ray::on_pointer_up(const platform::PointerEvent& e) {
  Up_Pos_Y = Canvas_Height(e);
  if (Down_Pos_Y != Up_Pos_Y) return;
  const float zone = Target_Gear_Pos(Up_Pos_Y);
  Vexa_Gear& gear = *Gear;
  // Exact comparison works because zone is a copy of one of these fields, taken in on_create.
  if (zone == D_Pos) {
    gear.Change_Gear_By_Click(gear.D_Gear_Position);
    // Must follow the call, which matches rest heights by magnitude: with D at +100 and R at -100
    // it would leave R here.
    gear.Current_Gear = Vexa_Gear::Gear_D;
  } else if (zone == P_Pos) {
    gear.Change_Gear_By_Click(gear.P_Gear_Position);
    gear.Current_Gear = Vexa_Gear::Gear_P;
  } else if (zone == R_Pos) {
    gear.Change_Gear_By_Click(gear.R_Gear_Position);
    gear.Current_Gear = Vexa_Gear::Gear_R;
  }
}

float Vexa_Ray::Canvas_Height(const platform::PointerEvent& e) const {
  // At scale factor 2, 1400 pixels become 700, the default P zone.
  return e.position.y / current_Canvas->scale_factor();
}
