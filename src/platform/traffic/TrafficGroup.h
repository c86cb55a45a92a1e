#pragma once
// A group of traffic cars and pedestrians, usually one level's traffic: the
// group's object holds its lane paths, cars and walkers. Only an activated
// group moves: while its object is inactive (or the group disabled) its
// cars and pedestrians stand. It also gives its cars their town speed.
#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace platform {

class TrafficGroup : public Component {
 public:
  float speed_kmh = 30.0f;     // town speed for cars that set none
  float keep_distance = 5.0f;  // metres left to what is ahead when stopped

  static void fields(FieldList<TrafficGroup>& f) {
    f.add("speed_kmh", &TrafficGroup::speed_kmh);
    f.add("keep_distance", &TrafficGroup::keep_distance);
  }

  bool moving() const { return is_active_and_enabled(); }
  // Turns in a round of `of` physics steps (0, 1, ..., of - 1, 0, ...), so the
  // members spread work they do every few steps over the steps.
  int take_turn(int of) { return turns_++ % of; }

 private:
  int turns_ = 0;
};

}  // namespace platform
