#pragma once
// Which mirror targets (cameras that draw into a texture) are drawn this
// frame: `per_frame` of them in turn, so with three mirrors and one a frame
// each shows a picture at most three frames old; every one while any has
// not been drawn yet (a new scene, a mirror added), and all of them when
// per_frame is 0 or covers them all.
#include <vector>

namespace platform {

class MirrorSchedule {
 public:
  // One flag per target, in the order the renderer draws them.
  std::vector<bool> pick(int count, int per_frame);
  void reset() { count_ = 0; }

 private:
  int count_ = 0;  // targets known to have a picture
  int next_ = 0;
};

}  // namespace platform
