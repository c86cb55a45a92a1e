#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/animation/AnimationSystem.h"
#include "platform/core/Accessibility.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Trace.h"

namespace platform {

CURBSIDE_COMPONENT(Animator);

namespace {
// A frame that passes more loops than this of a very short clip fires the
// events of the last ones only; the clip's pose is right either way.
constexpr long max_loops_per_update = 1000;
}  // namespace

std::string Animator::place() const { return "Animator " + object().path(); }

void Animator::on_enable() {
  // Signs up once only; a second entry in the system would advance this animator twice a frame.
  if (!registered_ && object().scene()) {
    object().scene()->system<AnimationSystem>().add(*this);
    registered_ = true;
  }
  // Enabled again: start the controller afresh from its default state.
  leave_state();
  // Without a running_ to compare with, sync_controller treats even the same controller as new,
  // rebuilds the behaviours and enters the default state. With no controller set, both are null
  // and state_ stays -1.
  running_.reset();
  state_ = -1;
  sync_controller();
}

void Animator::set_controller(std::shared_ptr<AnimationController> c) {
  controller = std::move(c);
  sync_controller();
}

void Animator::load_controller(const std::string& path) { set_controller(AnimationController::load(engine().resources(), path)); }

void Animator::sync_controller() {
  // Compares the objects, not their contents. On a change, leave_state has to come before running_
  // and behaviours_ are replaced, because the exit callbacks need the old ones.
  if (controller == running_) return;
  leave_state();
  running_ = controller;
  behaviours_.clear();
  bindings_.clear();
  state_ = -1;
  if (!running_) return;
  running_->prepare();
  for (const auto& s : running_->states) {
    // A state without behaviours gets an empty list too, since state_ indexes both states and
    // behaviours_.
    auto& list = behaviours_.emplace_back();
    for (const auto& type : s.behaviours)
      guarded_lazy([this] { return place(); }, [&] { list.push_back(StateBehaviour::make(type)); });
  }
  // A negative index means there is no default state; nothing plays until play() names one.
  const int first = running_->default_state_index();
  if (first >= 0) enter(first, 0.0);
}

// Records the start without calling the new state's behaviours. A state replaced before its first
// moving update therefore gets neither enter nor exit calls. The new serial_ ends an advance that
// is under way and makes sample drop its bindings.
void Animator::enter(int state, double time) {
  leave_state();
  state_ = state;
  time_ = time;
  fresh_ = true;
  entered_ = false;
  ++serial_;
}

// Makes the exit callbacks, but only for a state whose enter callbacks have begun. entered_ is
// cleared first, so a callback that switches state comes back here and returns at once instead of
// repeating them. state_ is left as it was; the callers set it afterwards.
void Animator::leave_state() {
  if (state_ < 0 || !entered_ || leaving_ || !running_) return;
  entered_ = false;
  leaving_ = true;
  auto hold = running_;
  for (auto& b : behaviours_[static_cast<std::size_t>(state_)])
    guarded_lazy([this] { return place(); }, [&] { b->on_state_exit(*this); });
  leaving_ = false;
}

bool Animator::has_state(const std::string& state) const {
  return controller && controller->find_state(state) >= 0;
}

// Syncs first, so that a controller assigned straight to the field is in use before the name is
// looked up. normalized_time is clamped to 0..1 and scaled by the clip's length: 0.25 of a 2
// second clip starts at 0.5 seconds.
void Animator::play(const std::string& state, float normalized_time) {
  sync_controller();
  if (!running_) throw Fault(object().path() + ": animator has no controller to play \"" + state + "\"");
  const int i = running_->find_state(state);
  if (i < 0) throw Fault(object().path() + ": animation controller has no state \"" + state + "\"");
  running_->prepare();
  const double dur = running_->states[static_cast<std::size_t>(i)].clip.duration();
  enter(i, std::clamp(static_cast<double>(normalized_time), 0.0, 1.0) * dur);
}

const std::string& Animator::current_state() const {
  // Static because the result is a reference and must outlive the call.
  static const std::string none;
  if (!running_ || state_ < 0) return none;
  return running_->states[static_cast<std::size_t>(state_)].name;
}

float Animator::state_time() const {
  if (!running_ || state_ < 0) return 0.0f;
  const AnimationClip& clip = running_->states[static_cast<std::size_t>(state_)].clip;
  const double dur = clip.duration();
  // time_ runs on across loops, so it is wrapped here: 5 seconds into a 2 second loop gives 1. A
  // clip that does not loop stays at its length.
  if (clip.loop && dur > 0.0) return static_cast<float>(std::fmod(time_, dur));
  return static_cast<float>(std::min(time_, dur));
}

float Animator::normalized_time() const {
  if (!running_ || state_ < 0) return 0.0f;
  const double dur = running_->states[static_cast<std::size_t>(state_)].clip.duration();
  // A clip without length has nothing left to play and counts as one full pass.
  return dur > 0.0 ? static_cast<float>(time_ / dur) : 1.0f;
}

bool Animator::state_finished() const {
  if (!running_ || state_ < 0) return false;
  const AnimationClip& clip = running_->states[static_cast<std::size_t>(state_)].clip;
  return !clip.loop && time_ >= clip.duration();
}

void Animator::advance(float dt) {
  sync_controller();
  if (!running_ || state_ < 0) return;
  const auto hold = running_;  // an event may take the controller away
  const auto& state = running_->states[static_cast<std::size_t>(state_)];
  double step = static_cast<double>(dt) * std::max(0.0f, speed) * std::max(0.0f, state.speed);
  if (!(step > 0.0)) return;  // standing still: nothing moves, nothing fires
  const bool held_still = decorative && Accessibility::of(engine()).reduced_motion;
  if (held_still && !state.clip.loop) step = std::max(step, state.clip.duration() - time_);

  const std::uint64_t serial = serial_;
  // Whether this update may go on after a callback: the state was not
  // replaced, and the animator still runs.
  const auto still_here = [&] {
    return serial_ == serial && running_ == hold && is_active_and_enabled() && !object().destroy_pending();
  };

  if (!entered_) {
    entered_ = true;
    for (auto& b : behaviours_[static_cast<std::size_t>(state_)]) {
      guarded_lazy([this] { return place(); }, [&] { b->on_state_enter(*this); });
      if (!still_here()) return;
    }
  }

  const AnimationClip& clip = state.clip;
  if (held_still && clip.loop) {
    time_ = 0.0;
    fresh_ = false;
    sample(clip, 0.0f);
    return;
  }
  const double dur = clip.duration();
  const double from = time_;
  const bool include_start = fresh_;
  const auto due_at = [&](double t, double until) { return (t > from || (include_start && t >= from)) && t <= until; };
  // Copies: an event may add events to this very clip.
  std::vector<AnimationEvent> due;
  if (clip.loop && dur > 0.0) {
    const double to = from + step;
    long first = static_cast<long>(std::floor(from / dur));
    const long last = static_cast<long>(std::floor(to / dur));
    first = std::max(first, last - max_loops_per_update);
    for (long k = first; k <= last; ++k)
      for (const auto& e : clip.events)
        if (e.time >= 0.0f && e.time <= dur && due_at(static_cast<double>(k) * dur + e.time, to)) due.push_back(e);
    time_ = to;
  } else {
    const double to = std::min(from + step, dur);
    for (const auto& e : clip.events)
      if (e.time >= 0.0f && due_at(e.time, to)) due.push_back(e);
    time_ = std::max(from, to);
  }
  fresh_ = false;

  sample(clip, state_time());
  if (!still_here()) return;

  for (const auto& e : due) {
    fire(e);
    if (!still_here()) return;
  }

  for (auto& b : behaviours_[static_cast<std::size_t>(state_)]) {
    guarded_lazy([this] { return place(); }, [&] { b->on_state_update(*this); });
    if (!still_here()) return;
  }

  if (!clip.loop && time_ >= dur && !state.next.empty()) {
    const int next = running_->find_state(state.next);
    if (next < 0) report_fault(place(), "state \"" + state.name + "\" leads to missing state \"" + state.next + "\"");
    else enter(next, 0.0);
  }
}

bool Animator::bind(const AnimationCurve& curve, Binding& b) {
  if (b.failed) return false;
  if (b.target.valid() && (curve.kind != CurveProperty::field || b.component.valid())) return true;
  b.component.reset();
  b.field = nullptr;
  SceneObject* target = curve.path.empty() ? &object() : object().find_path(curve.path);
  if (!target) {
    b.failed = true;
    report_fault(place(), "no object \"" + curve.path + "\" to animate");
    return false;
  }
  b.target.reset(target);
  if (curve.kind != CurveProperty::field) return true;
  for (const auto& c : target->components()) {
    if (c.get() == this) continue;
    const Component& component = *c;
    const TypeInfo* t = Registry::instance().find(typeid(component));
    if (!t || (!curve.component_type.empty() && t->name != curve.component_type)) continue;
    for (const auto& f : t->fields)
      if (f.name == curve.field_name) {
        b.component.reset(c.get());
        b.field = &f;
        return true;
      }
  }
  b.failed = true;
  report_fault(place(), "no component of " + target->path() + " has a field \"" + curve.property + "\" to animate");
  return false;
}

void Animator::sample(const AnimationClip& clip, float t) {
  // Bindings belong to one entry of one state. The size is compared too, because curves and
  // bindings_ share an index.
  if (bound_serial_ != serial_ || bindings_.size() != clip.curves.size()) {
    bindings_.assign(clip.curves.size(), Binding{});
    bound_serial_ = serial_;
  }
  float v[16] = {};
  for (std::size_t i = 0; i < clip.curves.size(); ++i) {
    const AnimationCurve& curve = clip.curves[i];
    // v holds 16 values; a wider curve would be written past its end.
    if (curve.width <= 0 || curve.width > 16) continue;
    Binding& b = bindings_[i];
    if (!bind(curve, b)) continue;
    curve.sample(t, v);
    SceneObject& target = *b.target;
    switch (curve.kind) {
      case CurveProperty::position: target.transform().set_local_position(Vec3(v[0], v[1], v[2])); break;
      case CurveProperty::rotation: target.transform().set_local_euler_angles(Vec3(v[0], v[1], v[2])); break;
      case CurveProperty::scale: target.transform().set_local_scale(Vec3(v[0], v[1], v[2])); break;
      case CurveProperty::active:
        if (target.active_self() != (v[0] > 0.5f)) target.set_active(v[0] > 0.5f);
        break;
      case CurveProperty::field: {
        nlohmann::json j;
        // Fields are written through their registered JSON reader: one number for width 1, an
        // array otherwise, so width 3 gives three numbers. A write that fails switches the curve
        // off until a state is entered again.
        if (curve.width == 1) {
          j = v[0];
        } else {
          j = nlohmann::json::array();
          for (int k = 0; k < curve.width; ++k) j.push_back(v[k]);
        }
        LoadContext none;
        const auto write = [&] { b.field->read(b.component.get(), j, none); };
        if (!guarded_lazy([this] { return place(); }, write)) b.failed = true;
        break;
      }
    }
  }
}

void Animator::fire(const AnimationEvent& e) {
  if (Trace::is_open())
    Trace::emit("animation_event", {{"object", object().name()}, {"state", current_state()}, {"function", e.function}});
  // References are collected first, since an operation may add or remove components during the
  // loop; one that is gone by its turn is skipped.
  std::vector<Ref<Component>> receivers;
  for (const auto& c : object().components()) receivers.emplace_back(c.get());
  bool handled = false;
  const std::string where = place() + " event " + e.function;
  for (const auto& r : receivers) {
    Component* c = r.get();
    if (!c) continue;
    const TypeInfo* t = Registry::instance().find(typeid(*c));
    if (!t || !t->find_op(e.function)) continue;
    // Set before the call, so an operation that fails is not also reported as missing.
    handled = true;
    guarded(where.c_str(), [&] { Registry::instance().call(*c, e.function, e.argument()); });
  }
  if (!handled) report_fault(where, "no component of " + object().path() + " has an operation \"" + e.function + "\"");
}

}  // namespace platform
