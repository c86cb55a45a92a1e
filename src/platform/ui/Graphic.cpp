/*
 * Sets a graphic's colour from text and gives access to its UiRect.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/Fault.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UiRect.h"

namespace platform {

void Graphic::set_color_hex(const std::string& hex) {
  auto c = parse_color(hex);
  // Thrown before the assignment, so unreadable text leaves the old colour in place.
  if (!c) throw Fault("\"" + hex + "\" is not a colour");
  color = *c;
}

UiRect& Graphic::rect() { return UiRect::of(object()); }

void Graphic::on_create() { UiRect::of(object()); }

}  // namespace platform
