/*
 * Turns a compiler's type name into the message for an empty handle.
 */
#include "platform/core/Ref.h"

#include <cxxabi.h>

#include <cstdlib>

namespace platform {

std::string describe_missing(const char* mangled) {
  int status = 0;
  char* name = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string out = "missing or destroyed ";
  out += (status == 0 && name) ? name : mangled;
  // The demangler allocates with malloc; a null from a failed call is harmless here.
  std::free(name);
  return out;
}

}  // namespace platform
