#include "cards/Win_Card_Anim.h"

#include "cards/Win_Canvas.h"
#include "cards/Win_Card.h"
#include "persistence/Save_Manager.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/core/Trace.h"
#include "platform/store/PreferenceStore.h"

CURBSIDE_COMPONENT(Win_Card_Anim);

Win_Card& Win_Card_Anim::Stack() const {
  platform::SceneObject* canvas = object().parent();
  // Starts at the first parent and climbs two more, stopping early if the chain ends. A change in
  // the nesting of the cards must change this count too.
  for (int up = 1; up < 3 && canvas; ++up) canvas = canvas->parent();
  return platform::require(canvas ? canvas->get_component<Win_Card>() : nullptr,
                           "card stack three parents above " + object().name());
}

void Win_Card_Anim::End_Collect_Cash_Event() {
  Win_Card& stack = Stack();
  Win_Canvas& canvas = *stack.Win_Canvas_;
  platform::Button& button = *canvas.Win_Card_Packet_Button;
  stack.have_cash_prize = false;
  if (!stack.cash_Event_throwed) {
    button.remove_all_listeners();
    if (canvas.Current_Level_Diamond_Prize != 0) stack.Bind_Button(&Win_Card::Collect_Diamond);
    else if (!canvas.is_Tutorial) stack.Bind_Button(&Win_Card::Collect_Level_Card);
    stack.cash_Event_throwed = true;
  }
  button.set_interactable(true);
  stack.Cash_Animator->set_enabled(false);
  // The tutorial's flag goes into the same flush as its prize: a game killed
  // in between must neither replay the tutorial nor pay it twice.
  if (canvas.is_Tutorial) engine().store().set_int(Save_Keys::is_Tutorial_played_new, 1);
  Save_Manager::Increase_Dollar(engine(), canvas.Current_Level_Cash_Prize);
  platform::Trace::emit("reward", {{"kind", "cash"}, {"amount", canvas.Current_Level_Cash_Prize}});
  scene().destroy(object());
  if (canvas.is_Tutorial) engine().load_scene("Garage");
}

void Win_Card_Anim::End_Collect_Diamond_Event() {
  Win_Card& stack = Stack();
  Win_Canvas& canvas = *stack.Win_Canvas_;
  platform::Button& button = *canvas.Win_Card_Packet_Button;
  stack.have_diamond_prize = false;
  if (!stack.diamond_Event_throwed) {
    button.remove_all_listeners();
    stack.Bind_Button(&Win_Card::Collect_Level_Card);
    stack.diamond_Event_throwed = true;
  }
  button.set_interactable(true);
  stack.Diamond_Animator->set_enabled(false);
  Save_Manager::Increase_Diamond(engine(), canvas.Current_Level_Diamond_Prize);
  platform::Trace::emit("reward", {{"kind", "diamond"}, {"amount", canvas.Current_Level_Diamond_Prize}});
  scene().destroy(object());
}

void Win_Card_Anim::End_Collect_Level_Card_Event() {
  Win_Card& stack = Stack();
  stack.have_level_prize = false;
  if (!stack.level_Event_throwed) {
    // Nothing follows the level card, so the button is left without a listener while the scene
    // changes.
    stack.Win_Canvas_->Win_Card_Packet_Button->remove_all_listeners();
    stack.level_Event_throwed = true;
  }
  stack.Level_Animator->set_enabled(false);
  platform::Trace::emit("reward", {{"kind", "level"},
                                   {"amount", 1},
                                   {"level", engine().store().get_int(Save_Keys::Selected_Level_Difficulty)}});
  scene().destroy(object());
  Load_Card_Scene_after_wait(1);
}

void Win_Card_Anim::Load_Card_Scene_after_wait(int /*time*/) { engine().load_scene("Card_Scene_1"); }
