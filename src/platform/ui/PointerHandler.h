#pragma once
// Base of components that take pointer events from the UI event system: the
// controls, and game components such as a lever that is dragged. For each
// kind of event the event system walks from the object under the finger up
// through its parents to the nearest object holding an enabled handler that
// takes that kind, and calls the pointer callbacks of platform::Component on
// that object's handlers. Components that are not handlers get no pointer
// callbacks, so a label or an icon on a button passes its touches to the button.
#include "platform/core/Component.h"

namespace platform {

enum class PointerKind { down, up, click, begin_drag, drag, end_drag };

class PointerHandler : public Component {
 public:
  // Kinds this handler does not take pass on to the parents.
  virtual bool handles(PointerKind) const { return true; }
};

}  // namespace platform
