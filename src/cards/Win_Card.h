#pragma once
// The win scene's stack of reward cards, added to the "Win_Canvas" object
// once the car's glass is open. On its first frame it makes the cards (a
// cash card, a diamond card and a level card, as the prizes allow), each a
// copy of "UI_Elements/Win_Card" at scale 0 with its animation stopped, and
// binds the packet button to the top card. A press plays the collect sound
// and that card's animation; the card's own Win_Card_Anim credits it at the
// animation's event and binds the button to the next card.
//
// Cards sit in the card container, the first child of the canvas object's
// first child, so a card's Win_Card_Anim finds this stack three parents up.
#include <memory>

#include "platform/animation/AnimationController.h"
#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

class Win_Canvas;

class Win_Card : public platform::Component {
 public:
  static constexpr const char* Card_Template = "UI_Elements/Win_Card";
  static constexpr const char* Cash_Art = "cards/dollar";
  static constexpr const char* Diamond_Art = "cards/diamond";
  static constexpr const char* Cash_Controller = "Animations/Win_Anims/Win_Card_1_Controller";
  static constexpr const char* Diamond_Controller = "Animations/Win_Anims/Win_Card_2_Controller";
  static constexpr const char* Level_Controller = "Animations/Win_Anims/Win_Card_3_Controller";
  // When, in each card's clip, its reward is credited.
  static constexpr float Cash_Event_Time = 1.0f;
  static constexpr float Diamond_Event_Time = 1.0f;
  static constexpr float Level_Event_Time = 0.66f;

  platform::Ref<Win_Canvas> Win_Canvas_;
  platform::Ref<platform::SceneObject> Cash_Win_Card;
  platform::Ref<platform::SceneObject> Diamond_Win_Card;
  platform::Ref<platform::SceneObject> Level_Win_Card;
  platform::Ref<platform::Animator> Cash_Animator;
  platform::Ref<platform::Animator> Diamond_Animator;
  platform::Ref<platform::Animator> Level_Animator;
  std::shared_ptr<platform::AnimationController> Cash_Anim_Controller;
  std::shared_ptr<platform::AnimationController> Diamond_Anim_Controller;
  std::shared_ptr<platform::AnimationController> Level_Anim_Controller;
  bool have_cash_prize = false;
  bool have_diamond_prize = false;
  bool have_level_prize = false;
  bool cash_Event_throwed = false;
  bool diamond_Event_throwed = false;
  bool level_Event_throwed = false;
  int Current_Level_Cash_Prize = 0;
  int Current_Level_Diamond_Prize = 0;

  static void fields(platform::FieldList<Win_Card>& f);

  void on_first_frame() override;

  void Create_Cards();
  void Set_Anims();
  void Set_Button_Listeners();
  void Collect_Cash();
  void Collect_Diamond();
  void Collect_Level_Card();

  // "cards/rewardcard_<d>" for the stored difficulty level d.
  std::string Level_Card_Art() const;
  // Binds the packet button to one of the collect operations (or, with
  // none, to the way out of a win that has nothing to collect).
  void Bind_Button(void (Win_Card::*collect)());

 private:
  platform::SceneObject& Make_Card(const char* name, const std::string& art, const int* prize);
  void Set_Anim(const platform::Ref<platform::SceneObject>& card, platform::Ref<platform::Animator>& animator,
                std::shared_ptr<platform::AnimationController>& controller, const char* path, float event_time,
                const char* event);
  void Collect(platform::Ref<platform::Animator>& animator);
  void Leave_Without_Cards();
};
