#pragma once
// The parking place's state told by shape as well as by colour, so it reads
// in grey and with any colour blindness: a dashed outline while the car is
// not all inside, a corner mark filling in for each corner of the car that
// is inside (the mark of the place's corner nearest to it), and once all
// four are in (the place green) a solid outline and a "P" badge over the
// bay. The outline, the marks and the badge take the place's colour. It sits
// beside the Vexa_Park_Place on the place's object and only shows what the
// place's state already is; the colour stays the state.
//
//   Park_Place (Vexa_Park_Place, Park_Place_Cues; its own mesh: the dashes)
//     Arrow
//     Solid_Outline       shown while green
//     Corner_Marks/Mark_0..3, each with "Fill", shown while a corner is near
//     P_Badge             shown while green
#include <array>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

class Vexa_Park_Place;

class Park_Place_Cues : public platform::Component {
 public:
  platform::Ref<platform::SceneObject> Solid_Outline;
  platform::Ref<platform::SceneObject> P_Badge;
  std::vector<platform::Ref<platform::SceneObject>> Corner_Marks;  // at the place's four corners

  static void fields(platform::FieldList<Park_Place_Cues>& f);

  // Which corner marks are filled (by their index), as last shown.
  const std::array<bool, 4>& Filled() const { return filled_; }

  void on_create() override;
  void on_frame() override;

 private:
  void Show(bool inside, const std::array<bool, 4>& filled, const platform::Color& color);
  void Paint(platform::SceneObject& obj, const platform::Color& color);

  platform::Ref<Vexa_Park_Place> place_;
  std::array<bool, 4> filled_{};
  bool shown_ = false;  // something has been shown (the first frame shows the start)
  bool inside_ = false;
  platform::Color color_{0.0f};
};
