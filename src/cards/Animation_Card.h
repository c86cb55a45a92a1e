#pragma once
// One dealt level card of the card scene (Level_Manager makes five). It
// carries the difficulty level the card stands for and becomes tappable
// when its entry animation reaches the event Level_Manager adds at 1.0 s.
#include "platform/core/Component.h"
#include "platform/core/Fields.h"

class Animation_Card : public platform::Component {
 public:
  int level = 0;

  static void fields(platform::FieldList<Animation_Card>& f) {
    f.add("level", &Animation_Card::level);
    f.op("End_Reach_Center_anim", &Animation_Card::End_Reach_Center_anim);
  }

  // Makes the first button among the card's descendants interactable.
  void End_Reach_Center_anim();
};
