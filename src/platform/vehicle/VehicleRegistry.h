#pragma once
// The scene-wide registry of the vehicle package, one per driving scene; a
// game's session manager derives from it. It ties the player's car, the
// camera rig and the HUD together: a spawned car becomes the player car (when
// register_first_vehicle_as_player is set) and the rig's target. Every frame
// registry_frame() reports a change of player car, keeps the HUD's display in
// step with whether the car can be controlled (when sync_display_with_control
// is set), handles the record, replay and slow-motion keys (slow motion holds
// the time scale at slow_motion_scale and restores original_time_scale on
// release), releases the cursor on "Cancel", refreshes the camera rig and the
// audio listener, and tells controller_changed when the settings' controller
// type changes.
#include <string>

#include "platform/audio/AudioListener.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/vehicle/Notice.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleHud.h"

namespace platform {

class VehicleRegistry : public Component {
 public:
  Ref<VehicleController> active_player_vehicle;
  Ref<VehicleCamera> active_player_camera;
  Ref<VehicleHud> active_hud;
  Ref<AudioListener> active_listener;  // the audio listener of the player camera
  float original_time_scale = 1.0f;
  bool register_first_vehicle_as_player = true;
  bool sync_display_with_control = false;
  RecordMode record_mode = RecordMode::neutral;
  std::string record_key = "R";
  std::string replay_key = "P";
  std::string slow_motion_key = "T";
  float slow_motion_scale = 0.2f;
  bool cursor_locked = false;

  Notice<> controller_changed;

  template <class T>
  static void fields(FieldList<T>& f) {
    f.add("register_first_vehicle_as_player", static_cast<bool T::*>(&VehicleRegistry::register_first_vehicle_as_player));
    f.add("sync_display_with_control", static_cast<bool T::*>(&VehicleRegistry::sync_display_with_control));
    f.add("record_key", static_cast<std::string T::*>(&VehicleRegistry::record_key));
    f.add("replay_key", static_cast<std::string T::*>(&VehicleRegistry::replay_key));
    f.add("slow_motion_key", static_cast<std::string T::*>(&VehicleRegistry::slow_motion_key));
    f.add("slow_motion_scale", static_cast<float T::*>(&VehicleRegistry::slow_motion_scale));
    f.add("cursor_locked", static_cast<bool T::*>(&VehicleRegistry::cursor_locked));
  }

  void on_create() override;
  void on_destroy() override;
  void on_frame() override { registry_frame(); }

  // The package's per-frame work; a derived on_frame calls it after its own.
  void registry_frame();

  // Record and replay of the player car's drive.
  void toggle_recording();
  void toggle_replay();

 protected:
  // What the registry does on the package's notices; derived classes add to it.
  virtual void on_vehicle_spawned(VehicleController& vehicle);
  virtual void on_vehicle_destroyed(VehicleController& vehicle);
  virtual void on_camera_spawned(VehicleCamera& camera);
  virtual void on_player_changed(VehicleController* vehicle);

 private:
  int spawned_id_ = 0;
  int destroyed_id_ = 0;
  int camera_id_ = 0;
  int player_id_ = 0;
  int controller_type_ = -1;
  bool slow_motion_ = false;
};

}  // namespace platform
