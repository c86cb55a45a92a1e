#pragma once
// Frame-time figures of a --bench-frames run: percentiles of the time spent
// in the game's frame (logic and physics) and in drawing it (3D, UI and the
// buffer swap), and the process's peak memory.
#include <string>
#include <vector>

namespace curbside::app {

class FrameFigures {
 public:
  void add(double logic_ms, double render_ms);
  std::size_t count() const { return logic_.size(); }
  // The q-th percentile (0..100) by nearest rank; 0 with no frames.
  static double percentile(std::vector<double> values, double q);
  // Peak resident memory of the process so far, in MiB.
  static double peak_memory_mib();
  // Several lines: frames, p50 / p95 / p99 of logic, render and the whole
  // frame, peak memory, and the time to the first frame.
  std::string report(double first_frame_ms) const;

 private:
  std::vector<double> logic_, render_, total_;
};

}  // namespace curbside::app
