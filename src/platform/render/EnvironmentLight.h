#pragma once
// How the whole scene is lit while this component's object is active: the
// ambient light, the sun's colour and strength, and whether the lamps are
// lit. A lighting treatment's light group carries one, so showing the
// group turns day into night. The values are set when the component is
// enabled and stay until another sets its own; disabling it only puts out
// the lamps it lit.
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"

namespace platform {

class EnvironmentLight : public Component {
 public:
  Color ambient{0.4f, 0.42f, 0.46f, 1.0f};
  float ambient_intensity = 1.0f;
  Color sun_color{1.0f, 0.96f, 0.88f, 1.0f};
  float sun_intensity = 1.0f;
  bool lamps = false;

  static void fields(FieldList<EnvironmentLight>& f) {
    f.add("ambient", &EnvironmentLight::ambient);
    f.add("ambient_intensity", &EnvironmentLight::ambient_intensity);
    f.add("sun_color", &EnvironmentLight::sun_color);
    f.add("sun_intensity", &EnvironmentLight::sun_intensity);
    f.add("lamps", &EnvironmentLight::lamps);
  }

  void on_enable() override;
  void on_disable() override;
};

}  // namespace platform
