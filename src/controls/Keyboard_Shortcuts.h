#pragma once
// Keys that work the driving HUD's on-screen controls, for desktop play. A key
// does what a finger on the control would do, through the control itself. The
// keys are the player's (Key_Bindings: the keys panel, stored per action),
// by default:
//
//   held  W / Up      Gas          S / Down    Brake
//         A / Left    Left         D / Right   Right (or they turn the
//         Space       Handbrake                steering wheel in wheel mode)
//   press E, Q      the lever one place up (towards D), down (towards R)
//         1, 2 / P, 3 / R   the lever to D, P, R (its own Change_Gear_By_Click)
//         C                 "Change_Camera"
//         Escape            "Pause_Button" (pause, and resume from the panel)
//         F1                the keys overlay (the keys in effect), on and off
//
// A player who comes back to the game (Input::resumed: its page or window
// was hidden) finds the drive paused: the pause button is pressed for them
// unless the drive is paused already; in the tutorial, which has no pause
// button, and behind the loss panel, which covers it, nothing happens.
//
// Held keys and the camera key are the mobile controller type's (the keyboard
// type reads W/S/A/D, Space and C itself); the lever, pause and F1 work in
// every type, so a keyboard player can shift and pause too. D steers, so the
// lever's D is "1". While the mobile type is in effect the scene-wide
// registry's record and replay keys give way when they are keys of this
// system ("R", "P"), so no key acts twice; they come back when the type
// changes.
//
// A key reaches a control only where a finger would: the control active and
// enabled (a button also interactable), and not covered by another part of the
// UI at its centre. A held key counts as one finger of its own until it is
// released. While the keys panel waits for a new key (Set_Listening) no key
// works anything. The HUD creates this system; it runs at the input step
// right after the UI's touches, so keys and touches reach the car in the same
// frame. The controls it works are found once and followed by handles.
#include <string>
#include <vector>

#include "controls/Key_Bindings.h"
#include "platform/core/Input.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneLookup.h"
#include "platform/core/SceneSystem.h"
#include "platform/vehicle/DrivingButton.h"
#include "platform/vehicle/SteeringWheelControl.h"
#include "platform/vehicle/VehicleRegistry.h"

namespace platform {
class Button;
class DrivingButtons;
class SceneObject;
class UiEventSystem;
}  // namespace platform
class Vexa_Gear;
class Vexa_UIDashboardDisplay;

class Keyboard_Shortcuts : public platform::SceneSystem {
 public:
  // A held key's control on the driving-button panel.
  enum class Held { Gas, Brake, Left, Right, Handbrake };

  explicit Keyboard_Shortcuts(platform::Scene& scene);

  void apply_input() override;

  const Key_Bindings& Bindings() const { return bindings_; }
  // Takes the stored bindings again (the keys panel changed them); held
  // keys are let go first.
  void Reload_Bindings();
  // While on, no key works a control (the keys panel is waiting for one).
  void Set_Listening(bool on);

 private:
  struct Held_Key {
    std::string key;
    Held control;
  };

  bool mobile() const;
  platform::DrivingButtons* panel();
  platform::DrivingButton* Held_Control(platform::DrivingButtons& p, Held control) const;
  // Whether a finger at the object's centre would land on it.
  bool reachable(platform::SceneObject& obj);
  void Apply_Held_Keys(const platform::Input& input);
  void Apply_Wheel(const platform::Input& input);
  void Apply_Presses(const platform::Input& input);
  void Move_Lever(int gear);
  void Press_Button(platform::Button* b);
  void Claim_Registry_Keys();
  bool Is_Own_Key(const std::string& key) const;
  void Release_All();

  platform::UiEventSystem* ui_;
  platform::SceneLookup<platform::DrivingButtons> panel_;
  platform::SceneLookup<Vexa_Gear> lever_;
  platform::SceneLookup<Vexa_UIDashboardDisplay> hud_;
  platform::SceneLookup<platform::VehicleRegistry> scene_registry_;
  Key_Bindings bindings_;
  std::vector<Held_Key> held_keys_;  // from the bindings
  // The control each held key went down on, while it stays down.
  std::vector<platform::Ref<platform::DrivingButton>> held_;
  platform::Ref<platform::SteeringWheelControl> wheel_;  // turned by the steering keys
  float wheel_finger_angle_ = 90.0f;                     // screen degrees of the keys' finger
  platform::Ref<platform::VehicleRegistry> registry_;    // whose keys were claimed
  std::string record_key_, replay_key_;                  // the registry's own, while claimed
  bool listening_ = false;
};
