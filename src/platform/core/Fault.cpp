/*
 * Reports errors caught at the fault boundary: each is traced, repeats are logged once, and
 * unexpected ones also reach a replaceable handler.
 */
#include "platform/core/Fault.h"

#include <set>

#include "platform/core/Log.h"
#include "platform/core/Trace.h"

namespace platform {

namespace {
UnexpectedErrorHandler g_unexpected = nullptr;
}

void report_fault(const std::string& place, const std::string& what) {
  static std::set<std::string> logged;
  // The key joins place and message, so a different message from the same place is still logged.
  if (logged.insert(place + '\n' + what).second) log_warn("fault in " + place + ": " + what);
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
