#include "platform/render/MirrorSchedule.h"

namespace platform {

std::vector<bool> MirrorSchedule::pick(int count, int per_frame) {
  if (count <= 0) {
    count_ = 0;
    return {};
  }
  if (count != count_ || per_frame <= 0 || per_frame >= count) {
    count_ = count;
    next_ = 0;
    return std::vector<bool>(static_cast<std::size_t>(count), true);
  }
  std::vector<bool> drawn(static_cast<std::size_t>(count), false);
  for (int i = 0; i < per_frame; ++i) {
    drawn[static_cast<std::size_t>(next_)] = true;
    next_ = (next_ + 1) % count;
  }
  return drawn;
}

}  // namespace platform
