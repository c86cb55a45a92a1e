#pragma once
// The trigger and contact events of a PhysicsWorld. After each step it reads
// the overlaps Bullet found and tells the components of both objects:
// enter / stay / exit for trigger volumes, then contact-begin for solids
// that started touching. A collider that stops taking part ends its
// overlaps at once: the other side hears the exit.
#include <cstddef>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactListener.h"

class btCollisionDispatcher;

namespace platform {

class PhysicsEvents {
 public:
  // The events of the step that has just ended.
  void dispatch(btCollisionDispatcher& dispatcher);
  // A collider that leaves the world.
  void forget(Collider& c);

  // Trigger overlaps of the last step, as (trigger, other) pairs.
  std::size_t overlap_count() const { return overlaps_.size(); }
  bool overlapping(const Collider& trigger, const Collider& other) const;

 private:
  struct Overlap {
    Collider* trigger;
    Collider* other;
    Ref<Collider> trigger_ref;
    Ref<Collider> other_ref;
    bool operator==(const Overlap& o) const { return trigger == o.trigger && other == o.other; }
  };
  struct Touch {
    Collider* a;
    Collider* b;
    bool operator==(const Touch& o) const { return a == o.a && b == o.b; }
  };

  void collect_overlaps(btCollisionDispatcher& dispatcher, std::vector<Overlap>& overlaps,
                        std::vector<Touch>& touches, std::vector<Contact>& contacts);
  void dispatch_triggers(std::vector<Overlap> next);
  void dispatch_contacts(const std::vector<Touch>& next, const std::vector<Contact>& contacts);
  void end_overlaps_of(Collider& c);

  std::vector<Overlap> overlaps_;
  std::vector<Touch> touches_;
};

}  // namespace platform
