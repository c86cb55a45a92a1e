#pragma once
// The driving scene's heads-up display, one per load of "Map": lays out the
// on-screen driving controls for the stored control layout, runs the pause
// and settings buttons, the turn and speed banners, the pickup banners, the
// turn-direction picture, the tutorial arrow and the level countdown, and
// after all per-frame work shows the vehicle readouts. The session manager
// keeps it as activePlayerCanvas; pickups and the parking place find it as
// the single HUD of the scene.
#include <memory>
#include <string>

#include "platform/animation/AnimationController.h"
#include "platform/animation/Animator.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleDashboard.h"
#include "platform/vehicle/VehicleHud.h"
#include "session/Turn_Direction.h"

class Vexa_SceneManager;

// Which groups of the HUD are visible; the registry's platform::HudDisplay
// becomes one through Display_Type_Of.
enum class DisplayType { Full = 0, Customization = 1, TopButtonsOnly = 2, Off = 3 };

class Vexa_UIDashboardDisplay : public platform::VehicleHud {
 public:
  platform::Ref<Vexa_SceneManager> SceneManager;
  platform::Ref<platform::VehicleDashboard> inputs;  // the readout on the HUD's own object
  DisplayType displayType = DisplayType::Full;
  platform::Ref<platform::SceneObject> controllerButtons;
  platform::Ref<platform::SceneObject> gauges;  // also the pause button's usual parent
  platform::Ref<platform::SceneObject> customizationMenu;
  platform::Ref<platform::SceneObject> Pause_Panel;
  platform::Ref<platform::SceneObject> Settings_Panel;
  platform::Ref<platform::Text> RPMLabel;
  platform::Ref<platform::Text> KMHLabel;
  platform::Ref<platform::Text> GearLabel;
  platform::Ref<platform::Text> recordingLabel;
  std::string Last_Timer_text;
  platform::Ref<platform::Text> Timer;
  platform::Ref<platform::Image> ABS;
  platform::Ref<platform::Image> ESP;
  platform::Ref<platform::Image> Park;
  platform::Ref<platform::Image> Headlights;
  platform::Ref<platform::Image> leftIndicator;
  platform::Ref<platform::Image> rightIndicator;
  platform::Ref<platform::Image> heatIndicator;
  platform::Ref<platform::Image> fuelIndicator;
  platform::Ref<platform::Image> rpmIndicator;
  platform::Ref<platform::Image> TurnDirection;
  platform::Ref<platform::Image> Feedback_Image;  // an animator sits on the same object
  platform::Ref<platform::Image> Tutorial_Arrow;  // an animator sits on the same object
  platform::Ref<platform::Button> Skip_Tutourial_Button;
  platform::Ref<platform::Button> Change_Camera;
  platform::Ref<platform::Button> Pause_Button;
  platform::Ref<platform::Button> Garage_Button;
  platform::Ref<platform::SceneObject> Left;
  platform::Ref<platform::SceneObject> Right;
  platform::Ref<platform::SceneObject> Brake;
  platform::Ref<platform::SceneObject> Gas;
  platform::Ref<platform::SceneObject> Handbrake;
  platform::Ref<platform::SceneObject> SteeringWheel;
  // Banner templates by resource path, copied under the HUD when a pickup is collected.
  std::string Diamond_Feedback_UI;
  std::string Time_Feedback_UI;
  std::string Negative_Time_Feedback_UI;
  platform::Ref<platform::SoundSource> Turn_Feedback_Sound_Player;
  // The game's feedback beside the Parts: a tick in the countdown's last
  // seconds, and a flash over the view when the car hits something.
  platform::Ref<platform::SoundSource> Countdown_Tick_Sound;
  platform::Ref<platform::Image> Hit_Flash;
  // The keys overlay (F1), and the countdown's controller with colour
  // assist's colours.
  platform::Ref<platform::SceneObject> Keys_Overlay;
  std::shared_ptr<platform::AnimationController> SecondAnimatorController_Assist;
  platform::Ref<platform::Dropdown> mobileControllers;
  std::shared_ptr<platform::AnimationController> SecondAnimatorController;  // needs a "Last_Seconds" state
  // Countdown state.
  float current_level_bonus_time = -2.0f;
  bool is_Timer_Started = false;
  float remaining_time = 0.0f;
  // Set when the picture of speed tier 1, 2 or 3 has been shown in this level.
  bool lvl_1_speed_feedback = false;
  bool lvl_2_speed_feedback = false;
  bool lvl_3_speed_feedback = false;

  static void fields(platform::FieldList<Vexa_UIDashboardDisplay>& f);

  // Shows the turn sign "Turn Point Sprites/N" for direction number N. The
  // number is what content and named operations pass; the game's code passes
  // a Turn_Direction.
  void Change_Direction_Sprite(int direction_Type);
  void Change_Direction_Sprite(Turn_Direction direction) { Change_Direction_Sprite(static_cast<int>(direction)); }
  void Throw_Turn_Feedback_Event(int feedback_level);
  void Throw_Speed_Feedback_Event(int feedback_level);
  void Throw_Diamond_Collect_Event();
  void Throw_Time_Collect_Event();
  void Throw_Negative_Time_Collect_Event();
  // The car hit something at this speed: the view flashes, brighter for a
  // harder hit (the car itself sounds the crash).
  void Throw_Collision_Feedback(float speed_kmh);
  // Shows or hides the keys overlay.
  void Toggle_Keys_Overlay();
  // Takes the stored colour assist: the palette of the lamps, the flash and
  // the countdown, and the pictures of the controls that have an assist face
  // (Cue_Colours). At the first frame and from the settings panel.
  void Set_Colour_Assist();
  // Places the driving controls for the stored control layout (mobile only).
  void Set_Controller_Pos();
  void TUT_Point_D_Gear();
  void TUT_Point_P_Gear();
  void Pause_Button_Func();
  void Settings_Button_Func();
  void Garage_Button_Func();
  void Open_Garage_Scene();
  void Load_Garage_Scene();
  void SetDisplayType(DisplayType type);
  // The scene-wide registry keeps the display in step with the player car.
  void set_display(platform::HudDisplay d) override;
  // The display type of each of the registry's displays.
  static DisplayType Display_Type_Of(platform::HudDisplay d);
  void CheckController();
  // The level's time limit in seconds.
  int Get_Level_Bonus_Time() const;
  // Takes the controller away from an animator after delay_time seconds of game time.
  platform::Sequence Clear_Animator_Controller(int delay_time, platform::Ref<platform::Animator> animator);

  void on_create() override;
  void on_enable() override;
  void on_disable() override;
  void on_first_frame() override;
  void on_frame() override;
  void on_after_frame() override;

 private:
  void Set_Display_Groups();
  void Show_Readouts();
  void Run_Countdown();
  void Play_Feedback_Banner();
  void Show_Tutorial_Arrow(const std::string& controller_path);
  void Copy_Banner(const std::string& template_path);

  void Fade_Hit_Flash();

  int controller_changed_subscription_ = 0;
  float hit_flash_ = 0.0f;  // the flash's strength, 1 at a hard hit, fading to 0
  bool colour_assist_ = false;
  // The control that opened the settings panel with the clock running (the
  // settings button), carried into the panel until it closes.
  platform::Ref<platform::SceneObject> settings_opener_;
};
