#pragma once
// Code attached to an animation state by type name in the controller file
// ("behaviours": ["DisableAnimator"]). Every animator that plays the
// controller gets its own instances. Types register next to their class:
//
//   CURBSIDE_STATE_BEHAVIOUR(DisableAnimator, "DisableAnimator");
#include <functional>
#include <memory>
#include <string>

namespace platform {

class Animator;

class StateBehaviour {
 public:
  virtual ~StateBehaviour() = default;
  // When the animator starts playing the state (on its first update there).
  virtual void on_state_enter(Animator&) {}
  // After each update of the state, events fired.
  virtual void on_state_update(Animator&) {}
  // When the animator leaves the state for another, or its controller goes.
  virtual void on_state_exit(Animator&) {}

  using Factory = std::function<std::unique_ptr<StateBehaviour>()>;
  static bool add_type(const std::string& name, Factory make);
  // Fault for a type nobody registered.
  static std::unique_ptr<StateBehaviour> make(const std::string& name);
};

}  // namespace platform

#define CURBSIDE_STATE_BEHAVIOUR(Type, Name)                                                      \
  [[maybe_unused]] static const bool CURBSIDE_BEHAVIOUR_CONCAT(behaviour_registered_, __LINE__) = \
      ::platform::StateBehaviour::add_type(Name, [] { return std::make_unique<Type>(); })
#define CURBSIDE_BEHAVIOUR_CONCAT_(a, b) a##b
#define CURBSIDE_BEHAVIOUR_CONCAT(a, b) CURBSIDE_BEHAVIOUR_CONCAT_(a, b)
