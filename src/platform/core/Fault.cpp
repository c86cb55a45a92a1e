#include "platform/core/Fault.h"

#include "platform/core/Diagnostics.h"
#include "platform/core/Log.h"

namespace platform {

void report_fault(const std::string& place, const std::string& what) {
  // Each fault is logged once per engine. A fault whose text changes every
  // frame (a number in it) would grow the set without end, so it stops
  // growing at a bound; the trace still gets every fault.
  constexpr std::size_t max_logged = 4096;
  Diagnostics& d = Diagnostics::current();
  if (d.logged_faults.size() < max_logged && d.logged_faults.insert(place + '\n' + what).second) {
    log_warn("fault in " + place + ": " + what);
    if (d.logged_faults.size() == max_logged)
      log_warn("faults: " + std::to_string(max_logged) + " different ones logged; further ones are traced only");
  }
  d.trace.emit("fault", {{"what", what}, {"place", place}});
}

UnexpectedErrorHandler set_unexpected_error_handler(UnexpectedErrorHandler handler) {
  Diagnostics& d = Diagnostics::current();
  const UnexpectedErrorHandler previous = d.unexpected;
  d.unexpected = handler;
  return previous;
}

void report_unexpected_error(const std::string& place, const std::string& what) {
  report_fault(place, "unexpected error: " + what);
  if (const UnexpectedErrorHandler handler = Diagnostics::current().unexpected) handler(place, what);
}

}  // namespace platform
