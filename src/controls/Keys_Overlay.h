#pragma once
// The keys overlay of the driving HUD, shown and hidden by F1: every
// keyboard action beside the keys that work it now (the player's bindings,
// the keys each action keeps, the lever's own), read again each time it
// shows. It sits on the overlay object, which the HUD switches.
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

class Keys_Overlay : public platform::Component {
 public:
  platform::Ref<platform::Text> Action_Text;  // one action a line
  platform::Ref<platform::Text> Key_Text;     // its keys, on the same line

  static void fields(platform::FieldList<Keys_Overlay>& f);

  void Show_Keys();

  void on_enable() override;
};
