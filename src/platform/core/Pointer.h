#pragma once
// What a UI control learns about a finger (or the mouse acting as one).
#include "platform/core/Math.h"

namespace platform {

struct PointerEvent {
  int pointer_id = 0;
  Vec2 position{0.0f};        // pixels, origin bottom-left
  Vec2 press_position{0.0f};  // where the finger went down
  Vec2 delta{0.0f};           // movement since the last event, pixels
};

}  // namespace platform
