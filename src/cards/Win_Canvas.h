#pragma once
// The win scene "Win_Scene", on the scene object "Win_Canvas": it sets the
// clock running again, looks up the prizes of the level just won, opens the
// glass of the car model (60 degrees over 2 s) and, half a second after
// that, makes the card packet button tappable and adds the card stack
// (Win_Card) that hands the reward cards out one press at a time.
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Sequence.h"
#include "platform/ui/Button.h"

class Win_Card;

class Win_Canvas : public platform::Component {
 public:
  static constexpr float Glass_Open_Degrees = 60.0f;
  static constexpr float Glass_Turn_Seconds = 2.0f;
  static constexpr float Packet_Ready_Seconds = 2.5f;
  static constexpr int Tutorial_Cash_Prize = 100;

  platform::Ref<Win_Card> WinCard;
  platform::Ref<platform::SceneObject> CarModel;
  platform::Ref<platform::SceneObject> glass;  // the part of CarModel named "GLASS"
  bool is_Glass_opened = false;
  bool is_Tutorial = false;
  int Current_Level_Cash_Prize = 0;
  int Current_Level_Diamond_Prize = 0;
  platform::Ref<platform::Button> Win_Card_Packet_Button;

  static void fields(platform::FieldList<Win_Canvas>& f);

  void on_create() override;
  void on_first_frame() override;

  // The prizes of the stored difficulty level and level index (the
  // tutorial's are fixed: 100 dollars, no diamonds).
  void Set_Level_Prize();
  // The packet button until the cards take it over: the first call opens
  // the glass, a later one adds the card stack at once.
  void Win_Card_Packet_Button_Func();
  platform::Sequence Open_Glass();
  // Turns a scene object to the world Euler angles `desired_rotation`
  // (degrees) over `timeTo` seconds of game time.
  platform::Sequence Change_Rotation_in_Seconds(platform::Ref<platform::SceneObject> transform,
                                                platform::Vec3 desired_rotation, float timeTo);

 private:
  void Add_Card_Stack();
};
