#pragma once
// The keys panel, opened from a settings panel's "Keys_Button" on a
// desktop: each keyboard action (Key_Bindings) with the key bound to it on
// its button ("Key_Gas_Button"...). Tapping an action's button waits for the
// next key pressed, which becomes the action's key; a key that another
// action has, one of the lever's or the window's, or one the game does not
// know is refused, and "Keys_Status" says why. A tap on the same button, or
// on another, stops the wait. "Keys_Reset_Button" gives every action its
// default key, "Keys_Back_Button" closes the panel. While it shows, the
// settings board beside it ("Panel") is hidden. Every change is stored
// at once and the drive's keys (Keyboard_Shortcuts) take it at once; while
// the panel waits for a key, that key works nothing else.
#include <array>
#include <optional>
#include <string>

#include "controls/Key_Bindings.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

class Keys_Panel : public platform::Component {
 public:
  static constexpr const char* Waiting_Caption = "...";
  static constexpr const char* Board = "Panel";  // the settings board beside it

  std::array<platform::Ref<platform::Button>, Key_Bindings::Actions.size()> Key_Buttons;  // by action
  platform::Ref<platform::Text> Keys_Status;

  static void fields(platform::FieldList<Keys_Panel>& f);

  // Waits for the new key of an action (by its place in Key_Bindings::Actions).
  void Listen_For(int action);
  void Reset_Keys();
  void Close();
  // The action waiting for its key, if one is.
  std::optional<int> Listening() const { return listening_; }

  void on_create() override;
  void on_first_frame() override;
  void on_enable() override;
  void on_disable() override;
  void on_frame() override;

 private:
  void Show_Keys();
  void Show_Board(bool show);
  void Stop_Listening();
  void Say(const std::string& text);

  std::optional<int> listening_;
};
