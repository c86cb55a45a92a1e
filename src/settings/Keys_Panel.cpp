#include "settings/Keys_Panel.h"

#include "controls/Keyboard_Shortcuts.h"
#include "persistence/Save_Manager.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

CURBSIDE_COMPONENT(Keys_Panel);

namespace {

constexpr const char* Hint = "Tap a key, then press the new key.";

std::string Button_Name(std::size_t action) {
  // "Key_Gas_Button" for the action saved as "Key_Gas".
  return std::string(Save_Keys::Key_Binding_Keys[action]) + "_Button";
}

}  // namespace

void Keys_Panel::fields(platform::FieldList<Keys_Panel>& f) {
  f.add("Keys_Status", &Keys_Panel::Keys_Status);
  f.op("Reset_Keys", &Keys_Panel::Reset_Keys);
  f.op("Close", &Keys_Panel::Close);
}

void Keys_Panel::on_create() {
  for (auto* b : object().get_components_in_children<platform::Button>(true))
    for (std::size_t i = 0; i < Key_Buttons.size(); ++i)
      if (b->object().name() == Button_Name(i)) Key_Buttons[i] = b;
  if (platform::SceneObject* status = object().find_child("Keys_Status"))
    Keys_Status = status->get_component<platform::Text>();
}

void Keys_Panel::on_first_frame() {
  const platform::Ref<Keys_Panel> self(this);
  for (std::size_t i = 0; i < Key_Buttons.size(); ++i)
    if (platform::Button* b = Key_Buttons[i].get())
      b->add_listener([self, i] {
        if (auto* panel = self.get()) panel->Listen_For(static_cast<int>(i));
      });
  for (const auto& child : object().children()) {
    auto* b = child->get_component<platform::Button>();
    if (!b) continue;
    if (child->name() == "Keys_Reset_Button")
      b->add_listener([self] {
        if (auto* panel = self.get()) panel->Reset_Keys();
      });
    if (child->name() == "Keys_Back_Button")
      b->add_listener([self] {
        if (auto* panel = self.get()) panel->Close();
      });
  }
  Show_Keys();
}

// The keys panel takes the settings board's place while it shows.
void Keys_Panel::on_enable() {
  Show_Board(false);
  Say(Hint);
  Show_Keys();
}

void Keys_Panel::on_disable() {
  Stop_Listening();
  Show_Board(true);
}

void Keys_Panel::Show_Board(bool show) {
  platform::SceneObject* parent = object().parent();
  if (platform::SceneObject* board = parent ? parent->find_child(Board) : nullptr) board->set_active(show);
}

void Keys_Panel::Listen_For(int action) {
  if (action < 0 || action >= static_cast<int>(Key_Buttons.size())) return;
  const bool again = listening_ == action;
  Stop_Listening();
  if (again) return;  // a second tap stops the wait
  listening_ = action;
  if (auto* shortcuts = scene().find_system<Keyboard_Shortcuts>()) shortcuts->Set_Listening(true);
  Show_Keys();
  Say(std::string("Press the new key for ") + Key_Bindings::Actions[static_cast<std::size_t>(action)].caption + ".");
}

void Keys_Panel::on_frame() {
  if (!listening_) return;
  const auto& pressed = engine().input().keys_pressed();
  if (pressed.empty()) return;
  const std::string key = *pressed.begin();
  const auto action = Key_Bindings::Actions[static_cast<std::size_t>(*listening_)].action;
  const std::string refused = Key_Bindings::Bind(engine(), action, key);
  Stop_Listening();
  Say(refused.empty() ? Key_Bindings::Shown(key) + " is now " + Key_Bindings::Actions[Key_Bindings::Index(action)].caption + "."
                      : refused);
}

void Keys_Panel::Reset_Keys() {
  Stop_Listening();
  Key_Bindings::Reset(engine());
  if (auto* shortcuts = scene().find_system<Keyboard_Shortcuts>()) shortcuts->Reload_Bindings();
  Show_Keys();
  Say("Every key is back to its default.");
}

void Keys_Panel::Close() { object().set_active(false); }

void Keys_Panel::Stop_Listening() {
  const bool was = listening_.has_value();
  listening_.reset();
  platform::Scene* s = object().scene();
  if (!was || !s) return;
  if (auto* shortcuts = s->find_system<Keyboard_Shortcuts>()) {
    shortcuts->Set_Listening(false);
    shortcuts->Reload_Bindings();
  }
  Show_Keys();
}

void Keys_Panel::Show_Keys() {
  const Key_Bindings bindings = Key_Bindings::Load(engine());
  for (std::size_t i = 0; i < Key_Buttons.size(); ++i) {
    platform::Button* b = Key_Buttons[i].get();
    platform::SceneObject* caption = b ? b->object().find_child("Caption") : nullptr;
    auto* text = caption ? caption->get_component<platform::Text>() : nullptr;
    if (!text) continue;
    const bool waiting = listening_ == static_cast<int>(i);
    text->set_text(waiting ? Waiting_Caption : Key_Bindings::Shown(bindings.Key(Key_Bindings::Actions[i].action)));
  }
}

void Keys_Panel::Say(const std::string& text) {
  if (platform::Text* status = Keys_Status.get()) status->set_text(text);
}
