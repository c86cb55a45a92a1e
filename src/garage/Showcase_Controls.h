#pragma once
// Keeps the showcase's controls in line with the car on show, after every
// frame's presses and steps:
//   - the paint swatches: swatch k shows colour k of the car's paint list
//     (on the two-colour car its body colour with the stripe colour across
//     it), swatches past the end of the list are hidden, and the swatch of
//     the stored paint carries its "Chosen" ring;
//   - the step arrows: an arrow that has no car to step to is dimmed and
//     cannot be pressed;
//   - the counter label: "2 / 8".
// Each swatch button is bound in the scene to the showcase's
// Set_Skin_of_Current_Car with its own index; this component only keeps
// the looks up to date. A swatch object has the children "Color" (an image
// tinted with the body colour), optionally "Stripe" (tinted with the stripe
// colour) and "Chosen".
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

class Garage_Canvas;

class Showcase_Controls : public platform::Component {
 public:
  platform::Ref<Garage_Canvas> Showcase;                      // the scene's showcase when not set
  std::vector<platform::Ref<platform::SceneObject>> Swatches;  // by paint index
  platform::Ref<platform::Button> Left_Arrow;
  platform::Ref<platform::Button> Right_Arrow;
  platform::Ref<platform::Text> Counter;

  static void fields(platform::FieldList<Showcase_Controls>& f) {
    f.add("Showcase", &Showcase_Controls::Showcase);
    f.add("Swatches", &Showcase_Controls::Swatches);
    f.add("Left_Arrow", &Showcase_Controls::Left_Arrow);
    f.add("Right_Arrow", &Showcase_Controls::Right_Arrow);
    f.add("Counter", &Showcase_Controls::Counter);
  }

  void on_first_frame() override;
  void on_after_frame() override;

  void Refresh();

 private:
  void Refresh_Swatches(int car);
};
