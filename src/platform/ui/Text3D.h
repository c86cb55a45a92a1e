#pragma once
// A text label placed in the world (number plates, door lettering): drawn at
// the object's transform, facing along its forward axis, `size` world units
// per line. Rich-text tags are read as for canvas labels.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

namespace platform {

class Text3D : public Component {
 public:
  std::string text;
  Color color{1.0f};
  float size = 0.1f;
  TextAlignment alignment = TextAlignment::middle_center;

  template <class T>
  static void fields(FieldList<T>& f) {
    f.add("text", static_cast<std::string T::*>(&Text3D::text));
    f.add("color", static_cast<Color T::*>(&Text3D::color));
    f.add("size", static_cast<float T::*>(&Text3D::size));
    f.add("alignment", static_cast<TextAlignment T::*>(&Text3D::alignment));
    f.op("set_text", static_cast<void (T::*)(const std::string&)>(&Text3D::set_text));
  }

  void set_text(const std::string& t) { text = t; }
  std::string plain_text() const { return strip_rich_text(text); }
  std::vector<TextRun> runs() const { return parse_rich_text(text, color, size); }
};

}  // namespace platform
