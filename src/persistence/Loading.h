#pragma once
// The loading scene's component, at scene-list position 0 (the scene the
// game opens with). When created it seeds the first-run values; on its first
// frame it loads the next scene asynchronously behind the progress bar: the
// routing scene (position 1) once a drive has ever started, else straight
// into the first, tutorial drive (position 3).
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Sequence.h"
#include "platform/ui/Slider.h"

class Loading : public platform::Component {
 public:
  static constexpr int Routing_Scene_Position = 1;
  static constexpr int First_Drive_Position = 3;

  platform::Ref<platform::Slider> loadbar;      // 0..1
  platform::Ref<platform::SceneObject> loadscene;  // authored, read by nothing

  static void fields(platform::FieldList<Loading>& f) {
    f.add("loadbar", &Loading::loadbar);
    f.add("loadscene", &Loading::loadscene);
  }

  void on_create() override;
  void on_first_frame() override;

  // Loads scene-list position sceneId and keeps the bar in step with it
  // every frame until the new scene replaces this one.
  platform::Sequence LoadSceneAsync(int sceneId);

  // The bar's value for a load's progress: an asynchronous load reports at
  // most 0.9 until it activates, so 0.9 already fills the bar.
  static float Bar_Value(float progress);
};
