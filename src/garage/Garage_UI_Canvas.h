#pragma once
// The garage menu on "Main_Canvas", laid over the car showcase: the dollar
// and diamond balances, the purchase control for the car on show (a tick
// when it is owned, otherwise its price in dollars or diamonds), the Play
// button that chooses an owned car on show and opens the card scene, the
// missions and settings panels, and the two side options that move the
// driving controls to the left or right side of the screen.
//
// Feedback: a purchase plays the purchase sound; a refused one says "Not
// enough dollars" (or diamonds) for a few seconds, with its own sound. While
// the car on show is not owned, PLAY is dimmed and a hint over the purchase
// control names the car it drives instead (the earlier choice).
//
// The step controls of the showcase are bound, in the scene, to the
// showcase's step and then to Set_Current_Car_Purchase_State and
// Set_Current_Car_UI_State, so the price, the purchase listener and
// Current_Car_Purchased always describe the car on show.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

class Garage_Canvas;
class Mission_Manager;
class Save_Manager;

class Garage_UI_Canvas : public platform::Component {
 public:
  // Sprites by resource path; the side options tell their state by these names.
  static constexpr const char* Owned_Sprite = "tick";
  static constexpr const char* Dollar_Sprite = "Dollar_Purchase";
  static constexpr const char* Diamond_Sprite = "Diamond_Purchase";
  static constexpr const char* Left_Sprite = "left_Button";
  static constexpr const char* Right_Sprite = "right_Button";
  static constexpr const char* Card_Scene = "Card_Scene_1";
  static constexpr platform::Color Short_Price_Color{1.0f, 1.0f, 1.0f, 0.5f};
  static constexpr platform::Color Locked_Play_Color{0.42f, 0.45f, 0.5f, 1.0f};
  static constexpr const char* Purchase_Sound = "Sounds/Purchase";
  static constexpr const char* Refused_Sound = "Sounds/Refused";
  static constexpr float Message_Seconds = 2.5f;

  // Found when the menu is created: by name among the active objects of its
  // own subtree, except the showcase (under "BackGround_Canvas") and "Cars".
  platform::Ref<Garage_Canvas> GarageCanvas;
  platform::Ref<platform::SceneObject> Cars;
  platform::Ref<Save_Manager> saveManager;        // added to this object
  platform::Ref<Mission_Manager> MissionManager;  // added to this object
  platform::Ref<platform::Button> Play_Button;
  platform::Ref<platform::Button> Missions_Button;
  platform::Ref<platform::Button> Purchase_Button;
  platform::Ref<platform::Button> Horizontal_Wheel_Button;
  platform::Ref<platform::Button> Horizontal_Arrow_Button;
  platform::Ref<platform::Button> Volume_Button;         // found; the menu does not use it
  platform::Ref<platform::Toggle> Wheel_Check_Toggle;    // found; the menu does not use it
  platform::Ref<platform::Toggle> Arrow_Check_Toggle;    // found; the menu does not use it
  // Authored in the scene.
  platform::Ref<platform::Button> Mission_exit_button;
  platform::Ref<platform::SceneObject> Mission_Panel;
  platform::Ref<platform::SceneObject> Settings_Panel;
  // Found by name: "Dollar", "Diamond", "Purchase_Cost".
  platform::Ref<platform::Text> Dollar_Text;
  platform::Ref<platform::Text> Diamond_Text;
  platform::Ref<platform::Text> Purchase_Cost;
  bool Current_Car_Purchased = false;  // the car on show is owned
  // Found by name, optional: "Purchase_Message" (a refused purchase) and
  // "Play_Hint" (what PLAY drives while the car on show is not owned), each
  // shown with the first text label in it.
  platform::Ref<platform::SceneObject> purchase_message;
  platform::Ref<platform::SceneObject> play_hint;

  static void fields(platform::FieldList<Garage_UI_Canvas>& f);

  void on_create() override;
  void on_first_frame() override;
  void on_frame() override;

  void Set_Current_Car_Purchase_State();
  void Set_Current_Car_UI_State();
  // Buys the car on show when the balance of the currency is above the
  // price; otherwise nothing changes.
  void Purchase_Current_Car(bool is_diamond, int cost);
  void Play_Button_Func();
  void Missions_Button_Func();
  void Settings_Button_Func();
  void Set_Dollar();
  void Set_Diamond();
  void Horizontal_Wheel_Button_Func();
  void Horizontal_Arrow_Button_Func();

 private:
  int Car_On_Show() const;
  void Show_Refusal(bool is_diamond);
  // PLAY at full strength for an owned car on show, else dimmed with its hint.
  void Show_Play_State();
  std::string Selected_Car_Name() const;
  void Flip_Side(platform::Button& button);
  // Shows the side option of the stored steering kind, with the stored side.
  void Show_Side_Options();

  float message_left_ = 0.0f;  // seconds the refusal still shows
  int message_car_ = -1;       // the car on show it was about
};
