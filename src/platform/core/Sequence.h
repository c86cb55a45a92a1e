#pragma once
// Timed sequences: C++20 coroutines that a component starts and the engine
// resumes once per frame, after the frame's on_frame calls.
//
//   Sequence Blink::run() {
//     co_await next_frame();        // resumes in the next frame
//     co_await wait_seconds(2.0f);  // resumes after 2 s of game time
//   }
//   start_sequence(run());
//
// Game time stands still at time scale 0, so a sequence waiting seconds waits
// for as long as the game is paused; one waiting a frame goes on.
// A sequence belongs to its component and dies with it, or when the
// component's object is deactivated.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace platform {

class Sequence {
 public:
  enum class Wait { none, frame, seconds, until };

  struct promise_type {
    Wait wait = Wait::none;
    float remaining = 0.0f;
    std::uint64_t suspended_frame = 0;  // set by the resumer: resumed in a later frame only
    std::function<bool()> until;
    bool cancelled = false;

    Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    // The fault boundary sits around resume(): the exception leaves the
    // coroutine, which is then finished and gets dropped.
    void unhandled_exception() { throw; }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { destroy(); }

  bool done() const { return !handle_ || handle_.done(); }
  Handle handle() const { return handle_; }
  promise_type& promise() const { return handle_.promise(); }

 private:
  void destroy() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept {
    h.promise().wait = Sequence::Wait::frame;
  }
  void await_resume() const noexcept {}
};

struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept {
    h.promise().wait = Sequence::Wait::seconds;
    h.promise().remaining = seconds;
  }
  void await_resume() const noexcept {}
};

struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Sequence::Handle h) {
    h.promise().wait = Sequence::Wait::until;
    h.promise().until = std::move(condition);
  }
  void await_resume() const noexcept {}
};

inline NextFrame next_frame() { return {}; }
inline WaitSeconds wait_seconds(float s) { return {s}; }
inline WaitUntil wait_until(std::function<bool()> c) { return {std::move(c)}; }

}  // namespace platform
