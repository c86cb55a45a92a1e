#pragma once
// A time pickup on a trigger volume: when the player's car (a collider on an
// object tagged "Player") enters, it throws the HUD's plus-time banner
// (is_Positive = 1) or minus-time banner (is_Positive = -1) and removes
// itself. The banner's animation changes the countdown (Time_Feedback). Any
// other is_Positive leaves the pickup inert.
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"

namespace platform {
class Collider;
}

class Vexa_UIDashboardDisplay;

class Time_Script : public platform::Component {
 public:
  platform::Ref<Vexa_UIDashboardDisplay> Canvas;  // the scene's HUD, found on the first frame
  int is_Positive = 0;                             // authored: 1 adds time, -1 removes time

  static void fields(platform::FieldList<Time_Script>& f);

  void on_first_frame() override;
  void on_trigger_enter(platform::Collider& other) override;

 private:
  // Set when collected: the object goes only at the end of the frame, and a
  // car with several colliders may enter again before then.
  bool collected_ = false;
};
