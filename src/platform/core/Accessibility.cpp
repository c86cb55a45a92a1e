#include "platform/core/Accessibility.h"

#include "platform/core/Engine.h"

namespace platform {

Accessibility& Accessibility::of(Engine& engine) { return engine.service<Accessibility>(); }

}  // namespace platform
