/*
 * Deals out the rewards of a won level as a pile of cards worked through with one button. The
 * first frame copies the prizes from the canvas component, decides which cards exist, gives each
 * an animator that is switched off, and hands the packet button to the top card. The have_ flags
 * set while making the cards steer the two steps after it. A press only starts a card's animation;
 * the credit and the move to the next card happen in Win_Card_Anim when the clip reaches its
 * event.
 */
#include "cards/Win_Card.h"

#include <string>

#include "cards/Win_Canvas.h"
#include "cards/Win_Card_Anim.h"
#include "persistence/Save_Manager.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/resources/Resources.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

CURBSIDE_COMPONENT(Win_Card);

using platform::SceneObject;

void Win_Card::fields(platform::FieldList<Win_Card>& f) {
  f.add("Win_Canvas_", &Win_Card::Win_Canvas_);
  f.add("Cash_Win_Card", &Win_Card::Cash_Win_Card);
  f.add("Diamond_Win_Card", &Win_Card::Diamond_Win_Card);
  f.add("Level_Win_Card", &Win_Card::Level_Win_Card);
  f.add("Cash_Animator", &Win_Card::Cash_Animator);
  f.add("Diamond_Animator", &Win_Card::Diamond_Animator);
  f.add("Level_Animator", &Win_Card::Level_Animator);
  f.add("Cash_Anim_Controller", &Win_Card::Cash_Anim_Controller);
  f.add("Diamond_Anim_Controller", &Win_Card::Diamond_Anim_Controller);
  f.add("Level_Anim_Controller", &Win_Card::Level_Anim_Controller);
  f.add("have_cash_prize", &Win_Card::have_cash_prize);
  f.add("have_diamond_prize", &Win_Card::have_diamond_prize);
  f.add("have_level_prize", &Win_Card::have_level_prize);
  f.add("cash_Event_throwed", &Win_Card::cash_Event_throwed);
  f.add("diamond_Event_throwed", &Win_Card::diamond_Event_throwed);
  f.add("level_Event_throwed", &Win_Card::level_Event_throwed);
  f.add("Current_Level_Cash_Prize", &Win_Card::Current_Level_Cash_Prize);
  f.add("Current_Level_Diamond_Prize", &Win_Card::Current_Level_Diamond_Prize);
  f.op("Collect_Cash", &Win_Card::Collect_Cash);
  f.op("Collect_Diamond", &Win_Card::Collect_Diamond);
  f.op("Collect_Level_Card", &Win_Card::Collect_Level_Card);
}

void Win_Card::on_first_frame() {
  SceneObject* holder = scene().find("Win_Canvas");
  Win_Canvas_.reset(holder ? holder->get_component<Win_Canvas>() : nullptr);
  // These copies feed the labels on the cards, while Win_Card_Anim credits the canvas's own
  // values. The canvas must therefore have its prizes before this frame and keep them, or a card
  // would show another amount than it pays.
  Current_Level_Cash_Prize = Win_Canvas_->Current_Level_Cash_Prize;
  Current_Level_Diamond_Prize = Win_Canvas_->Current_Level_Diamond_Prize;
  // The order matters: Set_Anims needs the cards and the flags from Create_Cards, and the button
  // may only be bound once the animators that Collect switches on exist.
  Create_Cards();
  Set_Anims();
  Set_Button_Listeners();
}

std::string Win_Card::Level_Card_Art() const {
  return "cards/rewardcard_" + std::to_string(engine().store().get_int(Save_Keys::Selected_Level_Difficulty));
}

void Win_Card::Create_Cards() {
  const int c = Current_Level_Cash_Prize, d = Current_Level_Diamond_Prize;
  const bool tutorial = Win_Canvas_->is_Tutorial;
  bool cash = false, diamond = false, level = false;
  if (tutorial) {
    // The tutorial deals a cash card and nothing else. Returning early leaves the have_ flags
    // false, which Set_Button_Listeners takes as nothing to collect.
    if (c <= 0) return;
    cash = true;
  } else {
    // One negative prize cancels all cards, even if the other is positive.
    if (c < 0 || d < 0) return;
    cash = c > 0;
    diamond = d > 0;
    // The level card comes along with any other prize but not alone: 500 cash and 0 diamonds give
    // a cash and a level card, while 0 and 0 give none.
    level = cash || diamond;
  }
  have_cash_prize = cash;
  have_diamond_prize = diamond;
  have_level_prize = level;
  // Making them in this order puts cash on top, then diamonds, then the level card, because
  // Make_Card slips each new card under the others. Set_Button_Listeners and the handlers in
  // Win_Card_Anim follow the same order.
  if (cash) Cash_Win_Card.reset(&Make_Card("Cash_Win_Card", Cash_Art, &Current_Level_Cash_Prize));
  if (diamond) Diamond_Win_Card.reset(&Make_Card("Diamond_Win_Card", Diamond_Art, &Current_Level_Diamond_Prize));
  if (level) Level_Win_Card.reset(&Make_Card("Level_Win_Card", Level_Card_Art(), nullptr));
}

SceneObject& Win_Card::Make_Card(const char* name, const std::string& art, const int* prize) {
  SceneObject& container = object().child(0).child(0);
  SceneObject& card = engine().resources().instantiate(Card_Template, scene(), &container);
  // Unseen until its animation brings it in; a card made later lies below.
  card.transform().set_local_scale(platform::Vec3(0.0f));
  card.set_as_first_sibling();
  card.set_name(name);
  // The clip's event names an operation of this component, so it has to sit on the same card as
  // the animator that Set_Anim adds.
  card.add_component<Win_Card_Anim>();
  platform::UiRect::of(card).set_anchored_position(platform::UiRect::of(container).anchored_position());
  // The level card passes null and keeps whatever text the template has.
  if (prize)
    platform::require(card.get_component_in_children<platform::Text>(true), "text label on the reward card")
        .set_text(std::to_string(*prize));
  platform::require(card.get_component<platform::Image>(), "image on the reward card").set_sprite(art);
  return card;
}

void Win_Card::Set_Anims() {
  if (have_cash_prize)
    Set_Anim(Cash_Win_Card, Cash_Animator, Cash_Anim_Controller, Cash_Controller, Cash_Event_Time,
             "End_Collect_Cash_Event");
  if (have_diamond_prize)
    Set_Anim(Diamond_Win_Card, Diamond_Animator, Diamond_Anim_Controller, Diamond_Controller, Diamond_Event_Time,
             "End_Collect_Diamond_Event");
  if (have_level_prize)
    Set_Anim(Level_Win_Card, Level_Animator, Level_Anim_Controller, Level_Controller, Level_Event_Time,
             "End_Collect_Level_Card_Event");
}

void Win_Card::Set_Anim(const platform::Ref<SceneObject>& card, platform::Ref<platform::Animator>& animator,
                        std::shared_ptr<platform::AnimationController>& controller, const char* path,
                        float event_time, const char* event) {
  auto& a = card->add_component<platform::Animator>();
  controller = platform::AnimationController::load(engine().resources(), path);
  a.set_controller(controller);
  // The clip is shared with every later showing of the scene, and the same
  // event is never added twice: each card is credited once per showing.
  controller->first_clip().add_event({event_time, event});
  // Switched off until Collect, so the card stays at scale 0 and its clip does not run towards the
  // event that pays the reward.
  a.set_enabled(false);
  animator.reset(&a);
}

void Win_Card::Set_Button_Listeners() {
  // Drops what the canvas had bound to the button; otherwise a press would also run its function
  // for opening the glass or adding the stack.
  Win_Canvas_->Win_Card_Packet_Button->remove_all_listeners();
  // Only the uppermost card is bound. The later ones get the button from the handler of the card
  // before them.
  if (have_cash_prize) Bind_Button(&Win_Card::Collect_Cash);
  else if (have_diamond_prize) Bind_Button(&Win_Card::Collect_Diamond);
  else if (have_level_prize) Bind_Button(&Win_Card::Collect_Level_Card);
  else Leave_Without_Cards();
}

void Win_Card::Bind_Button(void (Win_Card::*collect)()) {
  // Adds to the listeners already there, so callers clear the button first. The lambda holds a Ref
  // and looks it up at the press, so a press after the stack has gone does nothing.
  Win_Canvas_->Win_Card_Packet_Button->add_listener([self = platform::Ref<Win_Card>(this), collect] {
    if (auto* stack = self.get()) (stack->*collect)();
  });
}

// A win with nothing to collect (no prizes in the record for this level, or
// a difficulty that has none) would leave the player on this screen for
// good: the packet button leads on instead, as the last card would.
void Win_Card::Leave_Without_Cards() {
  platform::log_warn("win scene: no reward card to collect; the packet button leads on");
  Win_Canvas_->Win_Card_Packet_Button->add_listener([self = platform::Ref<Win_Card>(this)] {
    auto* stack = self.get();
    if (!stack) return;
    // Read at the press, not when the listener is bound. The tutorial is marked as played before
    // the scene changes, just as its cash card does it.
    if (stack->Win_Canvas_->is_Tutorial) {
      stack->engine().store().set_int(Save_Keys::is_Tutorial_played_new, 1);
      stack->engine().load_scene("Garage");
    } else {
      stack->engine().load_scene("Card_Scene_1");
    }
  });
}

void Win_Card::Collect(platform::Ref<platform::Animator>& animator) {
  SceneObject* sound = scene().find("KEMANCi_2");
  platform::require(sound ? sound->get_component<platform::SoundSource>() : nullptr, "sound source on \"KEMANCi_2\"")
      .play();
  // Lets the clip run. Nothing is credited here, as the reward belongs to the clip's event.
  animator->set_enabled(true);
}

void Win_Card::Collect_Cash() { Collect(Cash_Animator); }

void Win_Card::Collect_Diamond() { Collect(Diamond_Animator); }

void Win_Card::Collect_Level_Card() { Collect(Level_Animator); }
