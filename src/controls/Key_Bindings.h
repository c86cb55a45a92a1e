#pragma once
// The keys of the keyboard's driving actions: one key each, the player's
// choice (the keys panel, Keys_Panel) stored under the action's own save key
// ("Key_Gas" = "W"), else the action's default. Gas, brake and steering also
// keep the arrow keys, and the lever's positions the keys 1, 2 and 3 (and P
// and R with the touch controls): those stay as they are and cannot be
// given to another action.
//
// A stored key that the game does not know ("Banana"), one the window keeps
// for itself (F1 shows the keys, F11 fullscreen, F12 a screenshot) or one
// already bound to an action listed before it is not used: one warning
// names it, and the action has its default key when that is free, else none
// (an action without a key still has its on-screen control).
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Engine;
}

class Key_Bindings {
 public:
  enum class Action { Gas, Brake, Left, Right, Handbrake, Gear_Up, Gear_Down, Camera, Pause };

  struct Action_Key {
    Action action;
    const char* caption;      // as the keys panel and the overlay name it
    const char* default_key;  // an Input key name
    const char* also;         // a key it always keeps beside its own, or nullptr
  };
  // In the order of Save_Keys::Key_Binding_Keys.
  static constexpr std::array<Action_Key, 9> Actions{{
      {Action::Gas, "GAS", "W", "Up"},
      {Action::Brake, "BRAKE", "S", "Down"},
      {Action::Left, "STEER LEFT", "A", "Left"},
      {Action::Right, "STEER RIGHT", "D", "Right"},
      {Action::Handbrake, "HANDBRAKE", "Space", nullptr},
      {Action::Gear_Up, "LEVER UP", "E", nullptr},
      {Action::Gear_Down, "LEVER DOWN", "Q", nullptr},
      {Action::Camera, "CAMERA", "C", nullptr},
      {Action::Pause, "PAUSE", "Escape", nullptr},
  }};
  // The lever's own keys: 1, 2, 3 to D, P, R, and with the touch controls
  // also P and R (the vehicle package's record and replay keys otherwise).
  struct Lever_Key {
    const char* key;
    int gear;          // Vexa_Gear's gear type
    bool mobile_only;  // the key is someone else's in other controller types
  };
  static constexpr std::array<Lever_Key, 5> Lever_Keys{
      {{"1", 0, false}, {"2", 1, false}, {"3", 2, false}, {"P", 1, true}, {"R", 2, true}}};
  // The window's own keys.
  static constexpr std::array<const char*, 3> Reserved_Keys{"F1", "F11", "F12"};
  static constexpr const char* Overlay_Key = "F1";

  // The bindings the save holds, checked as the header says.
  static Key_Bindings Load(platform::Engine& engine);

  // The key bound to an action ("" for none).
  const std::string& Key(Action action) const { return keys_[Index(action)]; }
  // Every key that works an action: its own and the one it keeps.
  std::vector<std::string> Keys_Of(Action action) const;
  // Whose key this is: an action's, or nullopt.
  std::optional<Action> Action_Of(std::string_view key) const;

  // Binds a key to an action and stores it (flushed). Returns "" when it is
  // bound, else why not: a key the game does not know, one the window keeps,
  // one of the lever's, or one another action has (conflicts are refused,
  // nothing is swapped).
  static std::string Bind(platform::Engine& engine, Action action, const std::string& key);
  // Every action back to its default key (stored, flushed).
  static void Reset(platform::Engine& engine);

  // A key name the game takes: letters, digits, F2 to F10, the arrows,
  // Space, Return, Tab, Backspace, the shift, control and alt keys, Escape,
  // the editing keys and the punctuation of a keyboard, as Input names them.
  static bool Known_Key(std::string_view key);
  // "SPACE", "ESC", "UP": a key as the player reads it.
  static std::string Shown(std::string_view key);
  static std::size_t Index(Action action) { return static_cast<std::size_t>(action); }

 private:
  std::array<std::string, Actions.size()> keys_;
};
