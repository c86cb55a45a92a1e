#include "platform/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <typeindex>

#include "platform/core/Assert.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace platform {

Transform& Component::transform() const { return object_->transform(); }

Scene& Component::scene() const {
  CURBSIDE_ASSERT(object_ && object_->scene() && "a component reaches its scene only while it is in one");
  return *object_->scene();
}

Engine& Component::engine() const { return scene().engine(); }

const std::string& Component::type_name() const {
  if (const TypeInfo* t = Registry::instance().find(typeid(*this))) return t->name;
  // The demangled name of an unregistered type is worked out once and kept. Map entries do not
  // move, so a returned reference stays valid as more types are added.
  static std::map<std::type_index, std::string> names;
  auto [it, inserted] = names.try_emplace(typeid(*this));
  if (inserted) {
    int status = 0;
    char* n = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
    it->second = (status == 0 && n) ? n : typeid(*this).name();
    std::free(n);
  }
  return it->second;
}

bool Component::is_active_and_enabled() const {
  return enabled_ && object_ && object_->active_in_hierarchy() && object_->scene() && !object_->destroy_pending();
}

// Outside an awake scene, or on an inactive object, only the flag changes and no callback is sent.
void Component::set_enabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (!object_ || !object_->scene() || !object_->scene()->awake() || !object_->active_in_hierarchy()) return;
  if (on) {
    if (!created_) {
      created_ = true;
      guarded((type_name() + ".on_create").c_str(), [&] { on_create(); });
    }
    // on_create may have disabled the component again, so the flag is read anew.
    if (enabled_ && !enable_sent_) {
      enable_sent_ = true;
      guarded((type_name() + ".on_enable").c_str(), [&] { on_enable(); });
    }
  } else if (enable_sent_) {
    enable_sent_ = false;
    guarded((type_name() + ".on_disable").c_str(), [&] { on_disable(); });
  }
}

void Component::start_sequence(Sequence s) {
  if (s.done()) return;
  // Sequences of an inactive object do not run (as after a deactivation).
  if (!object_ || !object_->active_in_hierarchy()) return;
  auto h = s.handle();
  sequences_.push_back(std::move(s));
  const bool was_running = running_sequence_;
  running_sequence_ = true;
  guarded_lazy([&] { return type_name() + ".sequence"; }, [&] { h.resume(); });
  // A sequence started in frame N first resumes in frame N+1.
  if (!h.done()) h.promise().suspended_frame = object_->scene() ? object_->scene()->engine().time().frame : 0;
  running_sequence_ = was_running;
  if (!running_sequence_)
    std::erase_if(sequences_, [](const Sequence& q) { return q.done() || q.promise().cancelled; });
  if (has_sequences())
    if (Scene* s = object_->scene()) s->note_sequences();
}

void Component::stop_sequences() {
  if (running_sequence_) {
    // A sequence is on the stack: mark now, drop once it has suspended.
    for (auto& s : sequences_)
      if (!s.done()) s.promise().cancelled = true;
    return;
  }
  sequences_.clear();
}

void Component::resume_sequences(std::uint64_t frame, float dt) {
  running_sequence_ = true;
  // Goes by index because a resumed sequence may append to the list; one added here is stamped
  // with this frame and waits for the next.
  for (std::size_t i = 0; i < sequences_.size(); ++i) {
    Sequence::Handle h = sequences_[i].handle();
    if (!h || h.done()) continue;
    auto& p = h.promise();
    if (p.cancelled || p.suspended_frame >= frame) continue;
    bool resume = false;
    switch (p.wait) {
      case Sequence::Wait::none:
      case Sequence::Wait::frame:
        resume = true;
        break;
      case Sequence::Wait::seconds:
        // A wait of 0.05 with dt 0.02 falls to 0.03, 0.01 and -0.01, so it resumes on the third
        // frame.
        p.remaining -= dt;
        resume = p.remaining <= 0.0f;
        break;
      case Sequence::Wait::until:
        // A condition that throws counts as not met and is asked again next frame; an empty one
        // counts as met.
        guarded_lazy([&] { return type_name() + ".sequence"; }, [&] { resume = !p.until || p.until(); });
        break;
    }
    if (!resume) continue;
    // Cleared before resuming, so that a wait set by the sequence as it suspends is kept.
    p.wait = Sequence::Wait::none;
    guarded_lazy([&] { return type_name() + ".sequence"; }, [&] { h.resume(); });
    if (!h.done()) p.suspended_frame = frame;
    if (!object_->active_in_hierarchy()) break;
  }
  running_sequence_ = false;
  std::erase_if(sequences_, [](const Sequence& q) { return q.done() || q.promise().cancelled; });
  if (object_ && !object_->active_in_hierarchy()) sequences_.clear();
}

}  // namespace platform
