#include "platform/core/Haptics.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Trace.h"

namespace platform {

namespace {
// Pulses nobody takes (a headless run) are not kept beyond this many.
constexpr std::size_t max_pending = 16;
}  // namespace

void Haptics::pulse(std::string_view kind, int ms) {
  const int held = std::clamp(ms, 1, max_ms);
  Trace::emit("haptic", {{"kind", std::string(kind)}, {"ms", held}});
  if (pending_.size() >= max_pending) pending_.erase(pending_.begin());
  pending_.push_back(held);
}

std::vector<int> Haptics::take_pulses() { return std::exchange(pending_, {}); }

Haptics& Haptics::of(Engine& engine) { return engine.service<Haptics>(); }

}  // namespace platform
