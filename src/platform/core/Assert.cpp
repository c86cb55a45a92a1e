#include "platform/core/Assert.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/Log.h"

namespace platform {

void assertion_failed(const char* check, const char* file, int line) {
  // The path from src/ on finds the line and keeps build folders out of the message.
  std::string_view where(file);
  if (const auto src = where.rfind("src/"); src != std::string_view::npos) where.remove_prefix(src);
  while (where.starts_with("../")) where.remove_prefix(3);
  const std::string message = "assertion failed at " + std::string(where) + ":" + std::to_string(line) + ": " + check;
#ifndef NDEBUG
  log_error(message);
  std::abort();
#else
  throw AssertionFailure(message);
#endif
}

}  // namespace platform
