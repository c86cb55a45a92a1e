#pragma once
// The camera rig that follows the player's car. It moves its own object;
// the Camera sits on it or below it (a "Pivot" child, say). Views: a chase
// view behind the car, a high top-down view for parking and a close rear
// view, unless the template lists its own; next_view() goes round them.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"

namespace platform {

class VehicleController;

struct CameraView {
  std::string name = "Chase";
  float distance = 6.5f;     // metres behind the car
  float height = 2.4f;       // metres above the car's origin
  float look_height = 1.0f;  // the point looked at, above the car's origin
  float look_ahead = 0.0f;   // ... and this far in front of it
  bool top_down = false;     // straight down from `height`, the car's front at the top
  float follow = 8.0f;       // how fast it catches up, per second (0: rigidly)
  float field_of_view = 60.0f;

  static void fields(FieldList<CameraView>& f) {
    f.add("name", &CameraView::name);
    f.add("distance", &CameraView::distance);
    f.add("height", &CameraView::height);
    f.add("look_height", &CameraView::look_height);
    f.add("look_ahead", &CameraView::look_ahead);
    f.add("top_down", &CameraView::top_down);
    f.add("follow", &CameraView::follow);
    f.add("field_of_view", &CameraView::field_of_view);
  }
};

class VehicleCamera : public Component {
 public:
  Ref<VehicleController> target;
  std::vector<CameraView> views;
  int view_index = 0;
  Ref<Camera> camera;         // found on the rig or below it when unset
  bool follow_player = true;  // follows the scene's player car while it has no target

  template <class T>
  static void fields(FieldList<T>& f) {
    f.add("target", static_cast<Ref<VehicleController> T::*>(&VehicleCamera::target));
    f.add("views", static_cast<std::vector<CameraView> T::*>(&VehicleCamera::views));
    f.add("view_index", static_cast<int T::*>(&VehicleCamera::view_index));
    f.add("camera", static_cast<Ref<Camera> T::*>(&VehicleCamera::camera));
    f.add("follow_player", static_cast<bool T::*>(&VehicleCamera::follow_player));
    f.op("next_view", static_cast<void (T::*)()>(&VehicleCamera::next_view));
    f.op("set_view", static_cast<void (T::*)(int)>(&VehicleCamera::set_view));
  }

  static std::vector<CameraView> default_views();

  void next_view();
  void set_view(int index);
  const CameraView& view() const;
  void set_target(VehicleController* vehicle);
  // Puts the rig at its place for the current view at once.
  void snap() { snap_ = true; }

  void on_create() override;
  void on_destroy() override;
  void on_after_frame() override;

  // Where the rig stands and looks for the current view.
  void place(Vec3& position, Quat& rotation) const;

 private:
  void apply_view();
  bool snap_ = true;
};

}  // namespace platform
