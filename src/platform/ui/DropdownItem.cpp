/*
 * Passes a click to the owning dropdown, which closes its list either way; without an owner the
 * click does nothing.
 */
#include "platform/ui/DropdownItem.h"

#include "platform/core/Registry.h"
#include "platform/ui/Dropdown.h"

namespace platform {

CURBSIDE_COMPONENT_AS(platform::DropdownItem, "DropdownItem");

void DropdownItem::on_pointer_click(const PointerEvent&) {
  Dropdown* d = owner.get();
  if (!d) return;
  if (index >= 0) d->choose(index);
  else d->hide();
}

}  // namespace platform
