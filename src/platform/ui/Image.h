#pragma once
// A picture on a canvas: a sprite by resource path (the renderer loads the
// .png; "" draws a plain rectangle in the colour), and a fill level for bars
// and dials: the part of the picture drawn, 0..1, growing horizontally,
// vertically or round the centre from its origin. A flipped image is drawn
// mirrored left to right (a mirror view showing a camera's picture).
#include <string>

#include "platform/ui/Graphic.h"

namespace platform {

enum class FillMethod { none = 0, horizontal = 1, vertical = 2, radial_360 = 3 };

class Image : public Graphic {
 public:
  std::string sprite;
  FillMethod fill_method = FillMethod::none;
  // Where the fill starts. horizontal: 0 left, 1 right; vertical: 0 bottom,
  // 1 top; radial_360: 0 bottom, 1 right, 2 top, 3 left.
  int fill_origin = 0;
  bool fill_clockwise = true;  // radial_360 only
  float fill_amount = 1.0f;
  bool preserve_aspect = false;
  bool flip_horizontal = false;

  template <class T>
  static void fields(FieldList<T>& f) {
    Graphic::fields(f);
    f.add("sprite", static_cast<std::string T::*>(&Image::sprite));
    f.add("fill_method", static_cast<FillMethod T::*>(&Image::fill_method));
    f.add("fill_origin", static_cast<int T::*>(&Image::fill_origin));
    f.add("fill_clockwise", static_cast<bool T::*>(&Image::fill_clockwise));
    f.add("fill_amount", static_cast<float T::*>(&Image::fill_amount));
    f.add("preserve_aspect", static_cast<bool T::*>(&Image::preserve_aspect));
    f.add("flip_horizontal", static_cast<bool T::*>(&Image::flip_horizontal));
    f.op("set_sprite", static_cast<void (T::*)(const std::string&)>(&Image::set_sprite));
    f.op("set_fill_amount", static_cast<void (T::*)(float)>(&Image::set_fill_amount));
  }

  void set_sprite(const std::string& path) { sprite = path; }
  bool has_sprite() const { return !sprite.empty(); }
  // The last part of the sprite's path: "UI/left_Button" -> "left_Button".
  std::string sprite_name() const;
  void set_fill_amount(float f);
  // The fill level drawn: fill_amount held in 0..1 (1 without a fill method).
  float fill() const;
};

}  // namespace platform
