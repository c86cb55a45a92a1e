#pragma once
// Base of a driving HUD that the scene-wide registry keeps in step: with its
// option set, the registry shows the full display while the player's car
// can be controlled and switches it off while it cannot.
#include "platform/core/Component.h"

namespace platform {

enum class HudDisplay { full = 0, customization = 1, top_buttons_only = 2, off = 3 };

class VehicleHud : public Component {
 public:
  virtual void set_display(HudDisplay d) { display_ = d; }
  HudDisplay display() const { return display_; }

 private:
  HudDisplay display_ = HudDisplay::full;
};

}  // namespace platform
