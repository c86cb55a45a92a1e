#include "platform/core/Fault.h"

#include <set>

#include "platform/core/Log.h"
#include "platform/core/Trace.h"

namespace platform {

namespace {
UnexpectedErrorHandler g_unexpected = nullptr;
}

void report_fault(const std::string& place, const std::string& what) {
  // Each fault is logged once. A fault whose text changes every frame (a
  // number in it) would grow the set without end, so it stops growing at a
  // bound; the trace still gets every fault.
  constexpr std::size_t max_logged = 4096;
  static std::set<std::string> logged;
  if (logged.size() < max_logged && logged.insert(place + '\n' + what).second) {
    log_warn("fault in " + place + ": " + what);
    if (logged.size() == max_logged)
      log_warn("faults: " + std::to_string(max_logged) + " different ones logged; further ones are traced only");
  }
  Trace::emit("fault", {{"what", what}, {"place", place}});
}

UnexpectedErrorHandler set_unexpected_error_handler(UnexpectedErrorHandler handler) {
  const UnexpectedErrorHandler previous = g_unexpected;
  g_unexpected = handler;
  return previous;
}

void report_unexpected_error(const std::string& place, const std::string& what) {
  report_fault(place, "unexpected error: " + what);
  if (g_unexpected) g_unexpected(place, what);
}

}  // namespace platform
