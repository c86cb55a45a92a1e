#pragma once
// Scripted input for headless runs and tests. One action per line, at a time
// in seconds since the run started (unscaled, so a paused game can still be
// driven); '#' starts a comment:
//
//   0.5  key_down W            1.0  key_up W
//   2.0  key Space 0.5         (hold a key for 0.5 s)
//   0.2  touch_down 1 1200 540 (finger 1 at canvas x y; canvas 2340x1080;
//                               fingers 0 to 99, press and tap use others)
//   0.3  touch_move 1 1300 540
//   0.4  touch_up 1
//   3.0  press Gas 1.5         (a finger on the named control for 1.5 s)
//   4.0  tap Change_Camera     (press and release a named control)
//   4.5  tilt -12              (the device tilted 12 degrees to the left,
//                               reported every frame from then on)
//   4.9  tilt_stop             (its sensor stops reporting)
//   5.0  quit
//
// Canvas positions scale to screen pixels by the screen height (the UI
// canvases match height with reference 2340x1080). Every number is checked
// when the script is read (finite, seconds not negative, positions within a
// million canvas units): a bad one fails parse() with the line's number.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Input.h"

namespace platform {

class InputScript {
 public:
  struct Action {
    double time = 0.0;
    std::string verb;
    std::vector<std::string> args;
    std::vector<double> numbers;  // the numeric arguments, in order, checked
    int line = 0;
  };

  // Parses a script; on error returns nullopt and sets `error` to a one-line
  // message naming the line.
  static std::optional<InputScript> parse(const std::string& text, std::string& error);
  static std::optional<InputScript> load(const std::string& file, std::string& error);

  // Applies every action due by `now` to the input. Returns false once a
  // "quit" action has run.
  bool apply(double now, Input& input);
  bool finished() const { return next_ >= actions_.size() && releases_.empty(); }
  // Whether the script tilts the device (its run has a tilt sensor).
  bool has_tilt() const;
  const std::vector<Action>& actions() const { return actions_; }

 private:
  struct Release {
    double time;
    bool is_key;
    std::string key;
    int finger;
  };
  Vec2 to_pixels(const Input& input, float x, float y) const;
  void run(const Action& a, double now, Input& input);

  std::vector<Action> actions_;
  std::size_t next_ = 0;
  std::vector<Release> releases_;
  int next_finger_ = 100;
  bool quit_ = false;
  std::optional<float> tilt_;  // the tilt the script holds, reported every frame
};

}  // namespace platform
