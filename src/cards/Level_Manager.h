#pragma once
// The card scene "Card_Scene_1": deals the player's five level cards face
// down in random order, lets one be tapped once it has arrived, turns the
// cards over, and two seconds after the pick stores the chosen difficulty
// level and loads the driving scene "Map" behind Loading_Image. It sits on
// the scene object "Level_Manager"; the session manager also keeps an idle
// one (for_SceneManager set) that does nothing.
//
// The card template Base_Card has an animator, an Animation_Card, the card
// face (an image, hidden until the card turns) as its first child, and a
// button as a direct child. Each copy is named "Card_<position>" and plays
// the entry controller of its position; a pick gives the tapped card its
// position's "_True_Controller" and the others their "_False_Controller".
//
// One pick per showing: a pick makes every card's button non-interactable,
// so further taps do nothing.
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Sequence.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

class Level_Manager : public platform::Component {
 public:
  static constexpr int Card_Positions = 5;
  // The entry clip's event that makes a card tappable.
  static constexpr float Reach_Center_Time = 1.0f;
  static constexpr float Deal_Sound_Delay = 0.4f;
  static constexpr float Load_Delay = 2.0f;
  static constexpr float Turn_Seconds = 1.0f;
  static constexpr float Chosen_Turn_Degrees = 180.0f;
  static constexpr float Other_Turn_Degrees = 150.0f;
  // Where a new card is made, before its entry animation takes it.
  static constexpr platform::Vec3 Deal_Start{0.0f, -620.0f, 0.0f};

  platform::Ref<platform::SceneObject> Base_Card;
  platform::Ref<platform::SceneObject> Panel;
  platform::Ref<platform::Image> Loading_Image;
  int level_1_card_count = 0;
  int level_2_card_count = 0;
  int level_3_card_count = 0;
  int level_4_card_count = 0;
  int level_5_card_count = 0;
  std::vector<int> Card_Levels_to_Spawn;
  std::vector<platform::Ref<platform::Animator>> Spawned_Card_Animators;
  bool is_Level_Selected = false;
  bool for_SceneManager = false;
  int selected_level = 0;
  int selected_card_index = 0;
  platform::Ref<platform::Button> Garage_Button;
  // The "tap a card" hint, put away once a card is picked (optional).
  platform::Ref<platform::SceneObject> Pick_Hint;

  static void fields(platform::FieldList<Level_Manager>& f);

  void on_first_frame() override;

  // Fills Card_Levels_to_Spawn from the five counts (higher levels first,
  // at most five cards) and shuffles it with the engine's random numbers.
  void Randomize_Cards();
  void Initiate_Level_Card(int level, int position);
  // Press handler of every card's button: picks the card of the pressed
  // (selected) button.
  void Select_Card_Func();
  // Press handler of the garage button.
  void Load_Garage_Scene();
  // Turns a card to the Euler angles `target` over `duration` seconds of
  // game time, showing its face halfway.
  platform::Sequence Change_Rotation_in_Seconds(platform::Ref<platform::SceneObject> card, platform::Vec3 target,
                                                float duration);

  static std::string Entry_Controller_Path(int position);
  static std::string True_Controller_Path(int position);
  static std::string False_Controller_Path(int position);
  static std::string Face_Picture(int level);

 private:
  void Set_First_Run_Defaults();
  void Read_Card_Counts();
  void Turn_Card(platform::SceneObject& card, const std::string& controller, float degrees);
  platform::Sequence Play_Deal_Sound();
  platform::Sequence Load_Map_After_Wait();
  platform::Sequence Show_Load_Progress(std::shared_ptr<platform::AsyncLoad> load);
};
