#include "platform/core/Fault.h"

#include <set>

#include "platform/core/Log.h"
#include "platform/core/Trace.h"

namespace platform {

void report_fault(const std::string& place, const std::string& what) {
  static std::set<std::string> logged;
  if (logged.insert(place + '\n' + what).second) log_warn("fault in " + place + ": " + what);
  Trace::emit("fault", {{"what", what}, {"place", place}});
}

}  // namespace platform
