#include "Probe.h"

#include "platform/core/Fault.h"
#include "platform/core/Registry.h"

namespace test {

CURBSIDE_COMPONENT_AS(Probe, "Probe");

void Probe::on_frame() {
  if (fault_in_frame) {
    // Following an empty handle is the typical content fault.
    (void)target->name();
    note("after fault");  // never reached
  }
  note("frame");
}

}  // namespace test
