#pragma once
// A fault in content or input: a missing object, an index outside a list, a
// missing resource. Thrown by platform lookups; the engine catches it around
// every callback, logs it once per place, and goes on with the next one.
#include <stdexcept>
#include <string>

namespace platform {

class Fault : public std::runtime_error {
 public:
  explicit Fault(const std::string& what) : std::runtime_error(what) {}
};

// Runs one operation inside the fault boundary. `place` names where it ran
// ("Time_Manager.on_frame"); the same place is logged once, traced every time.
// Returns false when the operation ended in a fault.
template <class F>
bool guarded(const char* place, F&& f);

void report_fault(const std::string& place, const std::string& what);

// The same, for the hot path: the place is only put together on a fault.
template <class Place, class F>
bool guarded_lazy(Place&& place, F&& f) {
  try {
    f();
    return true;
  } catch (const Fault& e) {
    report_fault(place(), e.what());
  } catch (const std::exception& e) {
    report_fault(place(), std::string("unexpected error: ") + e.what());
  }
  return false;
}

template <class F>
bool guarded(const char* place, F&& f) {
  try {
    f();
    return true;
  } catch (const Fault& e) {
    report_fault(place, e.what());
  } catch (const std::exception& e) {
    report_fault(place, std::string("unexpected error: ") + e.what());
  }
  return false;
}

}  // namespace platform
