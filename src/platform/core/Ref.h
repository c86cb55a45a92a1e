#pragma once
// Weak handles between scene objects and components. A handle reads as empty
// once its target has been destroyed; following an empty handle is a Fault,
// so game code can use handles as if they were always set and a broken scene
// ends only the operation that needed the missing object.
#include <memory>
#include <string>
#include <type_traits>

#include "platform/core/Fault.h"

namespace platform {

// Base of everything a handle can point at. The token dies with the object.
class Lifetime {
 public:
  Lifetime() = default;
  Lifetime(const Lifetime&) : token_(std::make_shared<char>(0)) {}
  Lifetime& operator=(const Lifetime&) { return *this; }
  virtual ~Lifetime() = default;
  std::weak_ptr<char> life_token() const { return token_; }

 private:
  std::shared_ptr<char> token_ = std::make_shared<char>(0);
};

std::string describe_missing(const char* type_name);

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { reset(target); }
  Ref(T& target) { reset(&target); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : ptr_(other.get()), life_(other.token()) {}

  void reset(T* target = nullptr) {
    ptr_ = target;
    life_ = target ? static_cast<const Lifetime*>(target)->life_token() : std::weak_ptr<char>{};
  }

  // The target, or nullptr when unset or destroyed.
  T* get() const { return (ptr_ && !life_.expired()) ? ptr_ : nullptr; }
  bool valid() const { return get() != nullptr; }
  explicit operator bool() const { return valid(); }

  T& operator*() const { return deref(); }
  T* operator->() const { return &deref(); }

  T& deref() const {
    T* p = get();
    if (!p) throw Fault(describe_missing(typeid(T).name()));
    return *p;
  }

  const std::weak_ptr<char>& token() const { return life_; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<char> life_;
};

// A reference that must be present: throws a Fault naming what was missing.
template <class T>
T& require(T* p, const std::string& what) {
  if (!p) throw Fault("missing " + what);
  return *p;
}

}  // namespace platform
