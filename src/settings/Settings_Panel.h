#pragma once
// Music, sound, ghost and control-layout options. The same panel serves the garage,
// where a choice is only stored, and the driving scene, where it is a child of
// the HUD and a choice also applies at once: music and sound through the
// session manager, the control layout through the HUD on its parent.
// The layout button of the stored layout shows its "Chosen" mark (a child
// object), from the panel's first frame, each time it is shown and after
// every layout press.
//
// The ghost button (optional) switches the ghost of
// the level's best drive on or off (save key Ghost_On, absent is on); in the
// driving scene the ghost follows at once.
//
// The fifth layout, tilt steering ("Tilt_Button", Controller_Tilt), keeps
// the stored side and steering control: the pedals stay where they were and
// that control steers while the device gives no tilt. Its button shows only
// where the device can tilt. The panel's other options are Options_Panel's,
// its pages Settings_Pages'.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"

class Settings_Panel : public platform::Component {
 public:
  static constexpr const char* Chosen_Mark = "Chosen";

  // Sprites by resource path.
  std::string MusicOnImage;
  std::string MusicOffImage;
  std::string SoundOnImage;
  std::string SoundOffImage;
  std::string LeftWheelImage;
  std::string RightWheelImage;
  std::string LeftArrowImage;
  std::string RightArrowImage;
  std::string TiltImage;
  std::string GhostOnImage;
  std::string GhostOffImage;
  platform::Ref<platform::Button> MusicButton;
  platform::Ref<platform::Button> SoundButton;
  platform::Ref<platform::Button> LeftWheelButton;
  platform::Ref<platform::Button> RightWheelButton;
  platform::Ref<platform::Button> LeftArrowButton;
  platform::Ref<platform::Button> RightArrowButton;
  platform::Ref<platform::Button> TiltButton;
  platform::Ref<platform::Button> GhostButton;  // object "GhostButton", if the panel has one
  bool clicked_Left_Wheel = false;
  bool clicked_Right_Wheel = false;
  bool clicked_Left_Arrow = false;
  bool clicked_Right_Arrow = false;
  bool is_sound_on = false;
  bool is_music_on = false;
  bool is_ghost_on = false;

  static void fields(platform::FieldList<Settings_Panel>& f);

  void Set_Music_Image();
  void Set_Sound_Image();
  void Music_Button_Func();
  void Sound_Button_Func();
  void Set_Ghost_Image();
  void Ghost_Button_Func();
  void Left_Wheel_Button_Func();
  void Right_Wheel_Button_Func();
  void Left_Arrow_Button_Func();
  void Right_Arrow_Button_Func();
  void Tilt_Button_Func();
  // Shows the mark on the button of the stored layout, hides the others.
  void Show_Chosen_Layout();

  void on_create() override;
  void on_enable() override;
  void on_first_frame() override;

 private:
  void Store_Layout(int wheel, int left);
  void Apply_Layout();
  void Show_Tilt_Button();
};
