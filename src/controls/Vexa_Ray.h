#pragma once
// The gear lever's tap area: a touch area whose parent also holds the lever.
// A press and a release at exactly the same height is a tap; it sends the
// lever (Vexa_Gear) to the tap zone nearest to that height. Heights are in
// canvas units of the HUD canvas "VexaCanvas".
#include <vector>

#include "controls/Vexa_Gear.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerHandler.h"

class Vexa_Ray : public platform::PointerHandler {
 public:
  float Down_Pos_Y = 0.0f;
  float Up_Pos_Y = 0.0f;
  platform::Ref<platform::Canvas> current_Canvas;
  // Heights of the three tap zones in canvas units; the layout may override them.
  float D_Pos = 856.0f;
  float P_Pos = 700.0f;
  float R_Pos = 538.0f;
  std::vector<float> gear_y_Positions;  // D_Pos, P_Pos, R_Pos
  platform::Ref<Vexa_Gear> Gear;

  static void fields(platform::FieldList<Vexa_Ray>& f);

  // The tap zone nearest to a height in canvas units; halfway goes down.
  float Target_Gear_Pos(float last_y_pos) const;

  bool handles(platform::PointerKind k) const override {
    return k == platform::PointerKind::down || k == platform::PointerKind::up;
  }

  void on_create() override;
  void on_first_frame() override;
  void on_pointer_down(const platform::PointerEvent& e) override;
  void on_pointer_up(const platform::PointerEvent& e) override;

 private:
  float Canvas_Height(const platform::PointerEvent& e) const;
};
