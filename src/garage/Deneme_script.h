#pragma once
// A test dressing: on its first frame it binds a Customization_Manager to
// the scene object "Coupe", paints the body cyan, and writes a fixed plate
// and the four lettering texts "right", "left", "cowling" and "tailboard",
// so a screenshot shows every part of the dressing.
#include <optional>
#include <string>

#include "garage/Customization_Manager.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text3D.h"

class Deneme_script : public platform::Component {
 public:
  static constexpr const char* Plate = "CURB 2024";

  platform::Ref<platform::Text3D> kardes;       // carried, not used
  platform::Ref<platform::SceneObject> cube;    // carried, not used

  static void fields(platform::FieldList<Deneme_script>& f) {
    f.add("kardes", &Deneme_script::kardes);
    f.add("cube", &Deneme_script::cube);
  }

  void on_first_frame() override;

  std::optional<Customization_Manager> manager;
};
