#pragma once
// Draw calls and fragments of a frame, by the pass that caused them (shadow
// map, mirror targets, the 3D view's depth pre-pass, the 3D view, the sky,
// the HUD), for the renderer's benchmark. Fragment counts come from the GPU,
// only when asked for (--bench-fragments), since reading a pass's result
// waits for the GPU; without them only draw calls are counted. Two counts:
// fragment runs (GL_ARB_pipeline_statistics_query, which Mesa has; a software
// GPU counts every fragment it rasterises, also those that then fail the
// depth test) and fragments drawn (GL_SAMPLES_PASSED: those that pass it; in
// the depth-only passes, the depth values written). Off unless a
// --bench-frames run turns it on.
#include <array>
#include <cstdint>
#include <string>

#include <epoxy/gl.h>

namespace curbside::app {

enum class Pass { shadow, mirrors, depth, main, sky, hud };

class PassCounters {
 public:
  static constexpr int pass_count = 6;
  // Frames left out of the averages: the scene settles and the still town
  // is merged into batches during the first second.
  static constexpr std::uint64_t warm_up_frames = 60;

  PassCounters() = default;
  ~PassCounters();
  PassCounters(const PassCounters&) = delete;
  PassCounters& operator=(const PassCounters&) = delete;

  // Starts counting draw calls, and fragment runs too if asked (needs a
  // current GL context).
  void enable(bool fragments);
  bool enabled() const { return enabled_; }
  bool has_fragments() const { return query_ != 0; }

  // What follows belongs to pass p, until the next switch_to or end_frame.
  void switch_to(Pass p);
  Pass current() const { return current_; }
  void add_draw(int calls = 1) {
    if (enabled_) frame_draws_[static_cast<std::size_t>(current_)] += calls;
  }
  // Closes the frame's last pass and adds the frame to the totals.
  void end_frame();

  // Per-frame averages over the frames after the warm-up, one line per figure.
  std::string report() const;

 private:
  void stop_query();

  bool enabled_ = false;
  bool asked_ = false;  // fragment runs asked for
  GLuint query_ = 0;   // fragment shader invocations
  GLuint passed_ = 0;  // samples passed
  bool query_running_ = false;
  Pass current_ = Pass::main;
  std::array<std::uint64_t, pass_count> frame_draws_{}, frame_fragments_{}, frame_passed_{}, draws_{},
      fragments_{}, passed_totals_{};
  std::uint64_t ended_ = 0;   // frames ended
  std::uint64_t frames_ = 0;  // frames counted (after the warm-up)
};

}  // namespace curbside::app
