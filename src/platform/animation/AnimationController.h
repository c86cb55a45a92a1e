#pragma once
// What an animator plays: named states, each with a clip. Controllers are
// records loaded by resource path ("Animations/Card_1_Controller", class
// "AnimationController") and shared through the resources cache, so every
// animator given the same path plays the same clips (and sees events added
// to them at run time).
//
//   {"class": "AnimationController", "default_state": "Deal",
//    "states": [
//      {"name": "Deal", "clip": {...}, "next": "Rest"},
//      {"name": "Rest", "behaviours": ["DisableAnimator"]}]}
//
// A state may name the state that follows when its clip ends ("next", for
// clips that do not loop), a speed, and behaviours by type name
// (StateBehaviour.h). The default state is the first one unless named.
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/core/Registry.h"

namespace platform {

class Resources;

struct AnimationState {
  std::string name;
  AnimationClip clip;
  float speed = 1.0f;
  std::string next;
  std::vector<std::string> behaviours;

  static void fields(FieldList<AnimationState>& f) {
    f.add("name", &AnimationState::name);
    f.add("clip", &AnimationState::clip);
    f.add("speed", &AnimationState::speed);
    f.add("next", &AnimationState::next);
    f.add("behaviours", &AnimationState::behaviours);
  }
};

class AnimationController : public Record {
 public:
  std::string default_state;
  std::vector<AnimationState> states;

  static void fields(FieldList<AnimationController>& f) {
    f.add("default_state", &AnimationController::default_state);
    f.add("states", &AnimationController::states);
  }

  // -1 when there is no state of that name.
  int find_state(const std::string& name) const;
  int default_state_index() const;  // -1 for a controller without states
  // The clip of the first state (Fault when there is none): where code adds
  // its run-time events.
  AnimationClip& first_clip();

  // Makes every clip ready to play; cheap after the first call. Call again
  // after changing curves in code.
  void prepare();
  void changed() { prepared_ = false; }

  static std::shared_ptr<AnimationController> load(Resources& resources, const std::string& path);

 private:
  bool prepared_ = false;
};

}  // namespace platform
