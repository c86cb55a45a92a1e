#pragma once
// The settings panel's options beside music, sound and the layouts, in both
// panels (the garage's and the drive's): the steering sensitivity slider
// ("Sensitivity_Slider", 0.5x to 2x, its value on "Sensitivity_Value"),
// vibration ("Haptics_Button"), colour assist ("Colour_Assist_Button"),
// text size ("Text_Size_Button": normal, large, largest) and reduced motion
// ("Reduced_Motion_Button"), each button saying its state on its
// "Caption"; and "Keys_Button", which opens the keys panel ("Keys_Panel"),
// shown only where the player has a keyboard.
//
// Each choice is stored and flushed at the press (the slider's when the
// finger lets go) and counts at once (Player_Options::Apply); in the
// driving scene colour assist also repaints the HUD and the parking places.
// It sits on the panel object beside Settings_Panel, finds its controls by
// name in the panel when it is made, and shows the stored state each time
// the panel shows.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

class Options_Panel : public platform::Component {
 public:
  // The slider's steps: sensitivities are kept to a twentieth.
  static constexpr float Sensitivity_Step = 0.05f;
  static constexpr int Haptic_Check_Ms = 30;

  platform::Ref<platform::Slider> Sensitivity_Slider;
  platform::Ref<platform::Text> Sensitivity_Value;
  platform::Ref<platform::Button> Haptics_Button;
  platform::Ref<platform::Button> Colour_Assist_Button;
  platform::Ref<platform::Button> Text_Size_Button;
  platform::Ref<platform::Button> Reduced_Motion_Button;
  platform::Ref<platform::Button> Keys_Button;
  platform::Ref<platform::SceneObject> Keys_Panel;

  static void fields(platform::FieldList<Options_Panel>& f);

  void Sensitivity_Slider_Func(float value);
  void Haptics_Button_Func();
  void Colour_Assist_Button_Func();
  void Text_Size_Button_Func();
  void Reduced_Motion_Button_Func();
  void Keys_Button_Func();
  // Every control shows the stored option.
  void Show_Options();

  void on_create() override;
  void on_enable() override;
  void on_first_frame() override;
  void on_frame() override;

 private:
  void Flip(const char* key, bool now_on);
  void Apply_Colour_Assist();

  bool slider_unsaved_ = false;  // moved, not flushed until the finger lets go
  bool bound_ = false;
};
