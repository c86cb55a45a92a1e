#pragma once
// Base of what a canvas draws (images, text labels): a colour, the state tint
// that a control puts on its target graphic, and whether it takes pointer
// hits. Only graphics take hits, so an invisible touch area is an image with
// a clear colour.
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"

namespace platform {

class UiRect;

class Graphic : public Component {
 public:
  Color color{1.0f};
  bool raycast_target = true;

  template <class T>
  static void fields(FieldList<T>& f) {
    f.add("color", static_cast<Color T::*>(&Graphic::color));
    f.add("raycast_target", static_cast<bool T::*>(&Graphic::raycast_target));
    f.op("set_color", static_cast<void (T::*)(const std::string&)>(&Graphic::set_color_hex));
  }

  // The colour drawn: own colour times the tint of a control's state.
  Color draw_color() const { return color * tint_; }
  const Color& tint() const { return tint_; }
  void set_tint(const Color& c) { tint_ = c; }
  // "#rrggbb" or "#rrggbbaa" (animation events and button bindings).
  void set_color_hex(const std::string& hex);

  UiRect& rect();
  // Enabled, active, in a scene and marked to take pointer hits.
  bool takes_hits() const { return raycast_target && is_active_and_enabled(); }

  void on_create() override;

 private:
  Color tint_{1.0f};
};

}  // namespace platform
