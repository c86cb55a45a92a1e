#pragma once
// The other kind of error: a programmer's mistake, a state that correct code
// never reaches. Bad content and bad input are a Fault instead (Fault.h).
// The reason sits inside the check, so the message carries it:
//
//   CURBSIDE_ASSERT(engine_ && "a scene whose components reach the engine is made by an engine");
//
// A debug build (without NDEBUG) prints the check and aborts on the spot, so
// the mistake is seen where it happens. Every other build, the player's
// included, throws an AssertionFailure: the fault boundary reports it like a
// fault and ends only that one operation, so the game never crashes on a
// player's machine, and the test binaries turn it into a failure of the
// running test (set_unexpected_error_handler in Fault.h). Not for
// destructors and other noexcept code, where a throw would terminate.
#include <stdexcept>

namespace platform {

class AssertionFailure : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

[[noreturn]] void assertion_failed(const char* check, const char* file, int line);

}  // namespace platform

#define CURBSIDE_ASSERT(check) \
  (static_cast<bool>(check) ? static_cast<void>(0) : ::platform::assertion_failed(#check, __FILE__, __LINE__))
