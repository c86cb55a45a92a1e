#include "platform/ui/DropdownItem.h"

#include "platform/audio/UiSounds.h"
#include "platform/core/Registry.h"
#include "platform/ui/Dropdown.h"

namespace platform {

CURBSIDE_COMPONENT_AS(platform::DropdownItem, "DropdownItem");

void DropdownItem::on_pointer_click(const PointerEvent&) {
  Dropdown* d = owner.get();
  if (!d) return;
  UiSounds::of(engine()).play_click();
  if (index >= 0) d->choose(index);
  else d->hide();
}

}  // namespace platform
