#pragma once
// The garage's part of `curbside --autopilot`: before it presses PLAY it
// collects every mission row whose bar is full, buys the cheapest car it
// can then afford, puts it on show to drive it, and now and then repaints
// it; with nothing to buy it drives one of the cars it owns, drawn at
// random. It acts only by tapping the controls a player taps (the missions
// button, the collect buttons and the panel's exit, the step arrows, the
// purchase control, the paint swatches, PLAY) and does nothing unless the
// command line asked for the autopilot.
//
// Like the driving autopilot, it puts its finger down and lifts it at the
// start of a frame's physics step, before the frame's input step, so the UI
// sees each tap.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

class Garage_Canvas;

class Garage_Autopilot : public platform::Component {
 public:
  float Start_Delay = 1.0f;    // seconds before the first tap
  float Tap_Pause = 0.8f;      // seconds after each tap (a slide takes 0.5 s)
  float Paint_Chance = 0.4f;   // of repainting the car it drives

  static void fields(platform::FieldList<Garage_Autopilot>& f) {
    f.add("Start_Delay", &Garage_Autopilot::Start_Delay);
    f.add("Tap_Pause", &Garage_Autopilot::Tap_Pause);
    f.add("Paint_Chance", &Garage_Autopilot::Paint_Chance);
  }

  void on_first_frame() override;
  void on_physics_step() override;

  // The car it will drive: the cheapest one for sale whose price is below
  // the balance (dollar cars before diamond cars), else a random owned car.
  int Choose_Car();

 private:
  enum class Goal { open_missions, collect, close_missions, step, buy, paint, play, done };
  void Next();
  // Puts the finger down on the named control; false when it is not on screen.
  bool Tap(const std::string& control);
  bool Owned(int car) const;
  int Visible_Swatches() const;
  int Other_Colour();
  // The first mission row whose collect button can be pressed, or -1.
  int Full_Row() const;

  platform::Ref<Garage_Canvas> showcase_;
  Goal goal_ = Goal::open_missions;
  int target_ = -1;
  int steps_ = 0;
  int collect_taps_ = 0;
  bool repaint_ = false;
  float wait_ = 0.0f;
  bool finger_down_ = false;
  platform::Vec2 finger_at_{0.0f};
  std::uint64_t last_frame_ = 0;
};
