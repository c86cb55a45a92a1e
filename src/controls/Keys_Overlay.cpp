#include "controls/Keys_Overlay.h"

#include "controls/Key_Bindings.h"
#include "controls/Keyboard_Shortcuts.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"

CURBSIDE_COMPONENT(Keys_Overlay);

void Keys_Overlay::fields(platform::FieldList<Keys_Overlay>& f) {
  f.add("Action_Text", &Keys_Overlay::Action_Text);
  f.add("Key_Text", &Keys_Overlay::Key_Text);
  f.op("Show_Keys", &Keys_Overlay::Show_Keys);
}

void Keys_Overlay::on_enable() { Show_Keys(); }

void Keys_Overlay::Show_Keys() {
  const auto* shortcuts = scene().find_system<Keyboard_Shortcuts>();
  const Key_Bindings bindings = shortcuts ? shortcuts->Bindings() : Key_Bindings::Load(engine());
  std::string actions, keys;
  for (const auto& a : Key_Bindings::Actions) {
    std::string shown;
    for (const std::string& key : bindings.Keys_Of(a.action)) shown += (shown.empty() ? "" : " / ") + Key_Bindings::Shown(key);
    actions += std::string(a.caption) + "\n";
    keys += (shown.empty() ? "-" : shown) + "\n";
  }
  actions += "LEVER TO D, P, R\nTHIS LIST";
  keys += "1, 2, 3\n" + Key_Bindings::Shown(Key_Bindings::Overlay_Key);
  if (auto* t = Action_Text.get()) t->set_text(actions);
  if (auto* t = Key_Text.get()) t->set_text(keys);
}
