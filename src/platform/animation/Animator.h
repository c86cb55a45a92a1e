#pragma once
// Plays an animation controller on its object: one state at a time, its
// clip sampled onto the object and its children, its events calling
// operations on the object's components. Animators advance on scaled game
// time (they stand still at time scale 0) in the frame's animation step,
// after sequences (AnimationSystem).
//
// - Giving an animator a controller starts it in the controller's default
//   state; giving it the controller it already has changes nothing; taking
//   the controller away stops it where it is.
// - play(state) starts that state from its beginning (again, if it is the
//   current one).
// - A disabled animator stands still. Enabling it again starts the
//   controller afresh from the default state.
// - An event fires once each time the clip's time passes it, in time order,
//   also when one long frame passes several events or loops. It calls the
//   operation named by its function on every component of the animator's
//   object that registered one (Registry), with the event's argument.
// - A decorative animator (a panel's pop, a pulsing hint) plays pure
//   motion. While the player asks for reduced motion (Accessibility) a clip
//   that ends shows its end at once and a looping one holds its first pose.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationController.h"
#include "platform/animation/StateBehaviour.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace platform {

struct FieldInfo;

class Animator : public Component {
 public:
  std::shared_ptr<AnimationController> controller;  // resource path
  float speed = 1.0f;
  bool unscaled_time = false;  // advance on real time (menus shown while the game is paused)
  bool decorative = false;     // pure motion: held still while motion is reduced

  static void fields(FieldList<Animator>& f) {
    f.add("controller", &Animator::controller);
    f.add("speed", &Animator::speed);
    f.add("unscaled_time", &Animator::unscaled_time);
    f.add("decorative", &Animator::decorative);
    f.op("play", &Animator::play_state);
  }

  void set_controller(std::shared_ptr<AnimationController> c);
  void load_controller(const std::string& path);  // by resource path
  void clear_controller() { set_controller(nullptr); }
  bool has_controller() const { return controller != nullptr; }

  // Fault when there is no controller or no state of that name.
  void play(const std::string& state, float normalized_time = 0.0f);
  void play_state(const std::string& state) { play(state); }  // for bindings and events
  bool has_state(const std::string& state) const;

  // "" while nothing plays.
  const std::string& current_state() const;
  bool is_in_state(const std::string& state) const { return !state.empty() && current_state() == state; }
  // Seconds into the current pass of the state's clip.
  float state_time() const;
  // Passes completed plus the part of the current one (a looping clip
  // counts on past 1).
  float normalized_time() const;
  // A clip that does not loop has reached its end.
  bool state_finished() const;

  // One update by a frame time (the animation system calls it).
  void advance(float dt);

  void on_enable() override;

 private:
  struct Binding {
    Ref<SceneObject> target;
    Ref<Component> component;
    const FieldInfo* field = nullptr;
    bool failed = false;
  };

  void sync_controller();
  void enter(int state, double time);
  void leave_state();
  void sample(const AnimationClip& clip, float t);
  bool bind(const AnimationCurve& curve, Binding& b);
  void fire(const AnimationEvent& e);
  std::string place() const;

  std::shared_ptr<AnimationController> running_;
  int state_ = -1;
  double time_ = 0.0;
  bool fresh_ = false;    // nothing played yet in this state: events at its start time fire
  bool entered_ = false;  // behaviours were told the state was entered
  bool leaving_ = false;
  std::uint64_t serial_ = 0;  // changes whenever a state starts
  std::vector<std::vector<std::unique_ptr<StateBehaviour>>> behaviours_;
  std::vector<Binding> bindings_;
  std::uint64_t bound_serial_ = 0;
  bool registered_ = false;
};

}  // namespace platform
