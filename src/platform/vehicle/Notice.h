#pragma once
// A notice that components subscribe to (a spawned car, a new camera, a
// changed controller type). Handlers run in subscription order, each inside
// the fault boundary; a handler may subscribe or unsubscribe others while a
// notice is sent (the change applies to the next one).
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/Fault.h"

namespace platform {

template <class... Args>
class Notice {
 public:
  using Handler = std::function<void(Args...)>;

  int subscribe(Handler h) {
    handlers_.push_back({++last_id_, std::move(h)});
    return last_id_;
  }
  void unsubscribe(int id) {
    std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
  }
  int subscriber_count() const { return static_cast<int>(handlers_.size()); }

  void notify(Args... args) {
    const std::vector<Entry> list = handlers_;
    for (const Entry& e : list) {
      const bool still = std::any_of(handlers_.begin(), handlers_.end(), [&](const Entry& h) { return h.id == e.id; });
      if (still) guarded("notice", [&] { e.handler(args...); });
    }
  }

 private:
  struct Entry {
    int id;
    Handler handler;
  };
  std::vector<Entry> handlers_;
  int last_id_ = 0;
};

}  // namespace platform
