#pragma once
// A level card picked by touch in the 3D world: a card object with a
// collider (the object named like this component's object). Every frame,
// until the scene's Level_Manager has a pick, a finger that goes down over
// the card, as the main camera sees it, picks it: its animator starts, the
// manager's is_Level_Selected is set and "Selected_Level_Difficulty" becomes
// Card_Level (not flushed). No code creates these; a scene may place them.
#include <string>

#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

class Level_Manager;

class Level_Card : public platform::Component {
 public:
  // The last thing a ray of this card hit (kept by value: the collider it
  // names may be gone next frame).
  struct Ray_Hit {
    platform::Vec3 point{0.0f};
    float distance = 0.0f;
    std::string object_name;
  };

  platform::Ref<platform::Animator> Animator;
  Ray_Hit hit;
  platform::Ref<Level_Manager> LevelManager;
  bool is_Selected = false;
  int Card_Level = 1;

  static void fields(platform::FieldList<Level_Card>& f);

  void on_first_frame() override;
  void on_frame() override;
};
