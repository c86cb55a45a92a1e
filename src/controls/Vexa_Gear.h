#pragma once
// The on-screen gear lever: an image on the driving HUD that slides along a
// vertical track with three rest heights, D at the top, P in the middle and
// R at the bottom. Dragging moves it, releasing snaps it to the nearest rest
// height over about ten frames, and the tap area (Vexa_Ray) sends it to a
// rest height. Current_Gear is the gear type (0 = D, 1 = P, 2 = R); it changes
// on the release or tap, before the image has arrived. The car reads it every
// frame (Vexa_CarControllerV3).
#include <vector>

#include "platform/core/Fields.h"
#include "platform/ui/PointerHandler.h"

class Vexa_Gear : public platform::PointerHandler {
 public:
  static constexpr int Gear_D = 0;
  static constexpr int Gear_P = 1;
  static constexpr int Gear_R = 2;

  int Current_Gear = Gear_D;
  // Local heights of the rest positions, from the layout: D above P above R.
  float D_Gear_Position = 0.0f;
  float R_Gear_Position = 0.0f;
  float P_Gear_Position = 0.0f;
  // D, P, R: the index of a rest height is its gear type.
  std::vector<float> gear_type_y_positions;
  float Gear_Last_y_Pos = 0.0f;
  float Start_Pos_Y = 0.0f;  // pointer height at the previous drag step, pixels
  bool Is_Ready_Reposition_Gear_Image = false;
  float Gear_y_Pos_to_Update = 0.0f;  // snap step per frame
  float desired_Gear_y_Pos = 0.0f;    // snap target

  static void fields(platform::FieldList<Vexa_Gear>& f);

  // Sends the lever to the rest height nearest to a local height.
  void Change_Gear_By_Click(float Y_Pos);
  // The gear type whose rest height is `nearly` new_gear_pos (the last one in
  // D, P, R order that is); Current_Gear when none is.
  int Get_Current_Gear(float new_gear_pos) const;
  // The rest height nearest to a local height; halfway goes up.
  float Target_Gear_Pos(float last_y_pos) const;
  // Heights compare by magnitude: | |b| - |a| | < 2.
  static bool nearly(float val_1, float val_2);

  float Lever_Height() const;

  bool handles(platform::PointerKind k) const override {
    return k == platform::PointerKind::down || k == platform::PointerKind::begin_drag ||
           k == platform::PointerKind::drag || k == platform::PointerKind::end_drag;
  }

  void on_create() override;
  void on_frame() override;
  void on_pointer_down(const platform::PointerEvent& e) override;
  void on_drag(const platform::PointerEvent& e) override;
  void on_end_drag(const platform::PointerEvent& e) override;

 private:
  void Set_Lever_Height(float y);
  void Start_Snap(float target);
};
