#pragma once
// The listeners that code adds to a control (Button, Toggle, Slider,
// Dropdown), told after the control's authored bindings each time it is
// pressed or changes. Each runs inside its own fault boundary, so one broken
// listener ends only its own call; a listener added while they run waits for
// the next time.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Fault.h"
#include "platform/ui/UiBinding.h"

namespace platform {

template <class... Args>
class UiListeners {
 public:
  void add(std::function<void(Args...)> handler) {
    if (handler) list_.push_back(std::move(handler));
  }
  void clear() { list_.clear(); }
  bool empty() const { return list_.empty(); }
  int count() const { return static_cast<int>(list_.size()); }

  // The control's authored bindings (with their own arguments, or with
  // `value`), then each listener, all under `place` ("Slider.on_changed").
  void notify(const std::vector<UiBinding>& bindings, const std::string& place, Args... args) const {
    invoke_bindings(bindings, place);
    tell(place, args...);
  }
  void notify(const std::vector<UiBinding>& bindings, const std::string& place, const OpArg& value,
              Args... args) const {
    invoke_bindings(bindings, place, value);
    tell(place, args...);
  }

 private:
  void tell(const std::string& place, Args... args) const {
    const auto handlers = list_;
    for (const auto& h : handlers) guarded(place.c_str(), [&] { h(args...); });
  }

  std::vector<std::function<void(Args...)>> list_;
};

}  // namespace platform
