#pragma once
// On each reward card of the win scene: the operations its animation's
// events call. Each credits its card's reward once, removes the card and
// binds the packet button to the next card; the level card leads on to the
// card scene, the tutorial's cash card to the garage.
#include "platform/core/Component.h"
#include "platform/core/Fields.h"

class Win_Card;

class Win_Card_Anim : public platform::Component {
 public:
  static void fields(platform::FieldList<Win_Card_Anim>& f) {
    f.op("End_Collect_Cash_Event", &Win_Card_Anim::End_Collect_Cash_Event);
    f.op("End_Collect_Diamond_Event", &Win_Card_Anim::End_Collect_Diamond_Event);
    f.op("End_Collect_Level_Card_Event", &Win_Card_Anim::End_Collect_Level_Card_Event);
    f.op("Load_Card_Scene_after_wait", &Win_Card_Anim::Load_Card_Scene_after_wait);
  }

  void End_Collect_Cash_Event();
  void End_Collect_Diamond_Event();
  void End_Collect_Level_Card_Event();
  // Loads "Card_Scene_1" at once; the argument does not delay it.
  void Load_Card_Scene_after_wait(int time);

 private:
  // The card stack three parents up (card, container, canvas child, canvas).
  Win_Card& Stack() const;
};
