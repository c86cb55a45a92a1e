#pragma once
// A diamond pickup on a trigger volume. It turns 2 degrees about the
// vertical axis every frame (also while the game is paused). When the
// player's car (a collider on an object tagged "Player") enters, it removes
// itself and the HUD throws the diamond banner, which saves one more diamond
// at once.
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"

namespace platform {
class Collider;
}

class Vexa_UIDashboardDisplay;

class Diamond_Script : public platform::Component {
 public:
  static constexpr float Turn_Per_Frame = 2.0f;  // degrees of world yaw

  platform::Ref<Vexa_UIDashboardDisplay> Canvas;  // the scene's HUD, found on the first frame

  static void fields(platform::FieldList<Diamond_Script>& f);

  void on_first_frame() override;
  void on_frame() override;
  void on_trigger_enter(platform::Collider& other) override;

 private:
  // Set when collected: the object goes only at the end of the frame, and a
  // car with several colliders may enter again before then.
  bool collected_ = false;
};
