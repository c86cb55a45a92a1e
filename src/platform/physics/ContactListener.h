#pragma once
// Mixed into a component that wants to hear when its object's solid
// colliders start touching another solid collider (crash sounds, damage).
// The physics world calls it after the fixed step in which the touch began.
#include "platform/core/Math.h"

namespace platform {

class Collider;

struct Contact {
  Collider* own = nullptr;    // the listener's collider
  Collider* other = nullptr;  // the collider it touched
  Vec3 point{0.0f};
  Vec3 normal{0.0f, 1.0f, 0.0f};  // from the other collider towards the own one
  float impulse = 0.0f;           // newton-seconds exchanged in that step
  float relative_speed = 0.0f;    // metres per second along the normal, approaching
};

class ContactListener {
 public:
  virtual ~ContactListener() = default;
  virtual void on_contact_begin(const Contact& contact) = 0;
};

}  // namespace platform
