#include "platform/core/Diagnostics.h"

#include <algorithm>
#include <vector>

namespace platform {
namespace {
// The engines alive, oldest first. Never destroyed: the process's own
// Diagnostics may still be torn down after it at exit.
std::vector<Diagnostics*>& live() {
  static auto* engines = new std::vector<Diagnostics*>;
  return *engines;
}
thread_local Diagnostics* t_at_work = nullptr;
}  // namespace

Diagnostics& Diagnostics::process() {
  static Diagnostics d{Process{}};
  return d;
}

Diagnostics::Diagnostics() : unexpected(process().unexpected) { live().push_back(this); }

Diagnostics::~Diagnostics() {
  auto& engines = live();
  engines.erase(std::remove(engines.begin(), engines.end(), this), engines.end());
  if (t_at_work == this) t_at_work = nullptr;
}

Diagnostics& Diagnostics::current() {
  if (t_at_work) return *t_at_work;
  if (!live().empty()) return *live().back();
  return process();
}

Diagnostics::Scope::Scope(Diagnostics& d) : previous_(t_at_work) { t_at_work = &d; }
Diagnostics::Scope::~Scope() { t_at_work = previous_; }

}  // namespace platform
