#pragma once
// A fault in content or input: a missing object, an index outside a list, a
// missing resource. Thrown by platform lookups; the engine catches it around
// every callback, logs it once per place, and goes on with the next one.
// The faults logged and the handler below are the engine's at work
// (Diagnostics.h).
// A programmer's mistake is an assertion instead (Assert.h).
#include <stdexcept>
#include <string>
#include <utility>

namespace platform {

class Fault : public std::runtime_error {
 public:
  explicit Fault(const std::string& what) : std::runtime_error(what) {}
};

void report_fault(const std::string& place, const std::string& what);

// An exception that is not a Fault reached the boundary: a programmer's
// mistake (a failed assertion, a standard-library error), not bad content.
// It is reported like a fault, and the handler, when one is set, hears of it
// as well: the test binaries set one that fails the running test. Sets the
// handler of the engine at work, or before any engine the process's, which
// every engine made later starts with. Returns the handler it replaces.
using UnexpectedErrorHandler = void (*)(const std::string& place, const std::string& what);
UnexpectedErrorHandler set_unexpected_error_handler(UnexpectedErrorHandler handler);
void report_unexpected_error(const std::string& place, const std::string& what);

// Runs one operation inside the fault boundary. `place` builds the name of
// where it ran ("Time_Manager.on_frame") and is only called on a fault, so
// the hot path pays nothing for it; the same place is logged once, traced
// every time. Returns false when the operation ended in a fault.
template <class Place, class F>
bool guarded_lazy(Place&& place, F&& f) {
  try {
    f();
    return true;
  } catch (const Fault& e) {
    report_fault(place(), e.what());
  } catch (const std::exception& e) {
    report_unexpected_error(place(), e.what());
  } catch (...) {
    report_unexpected_error(place(), "an exception of no standard type");
  }
  return false;
}

template <class F>
bool guarded(const char* place, F&& f) {
  return guarded_lazy([place] { return std::string(place); }, std::forward<F>(f));
}

}  // namespace platform
