#include "settings/Settings_Panel.h"

#include "platform/core/Registry.h"

CURBSIDE_COMPONENT(Settings_Panel);

void Settings_Panel::fields(platform::FieldList<Settings_Panel>&) {}
void Settings_Panel::Set_Music_Image() {}
void Settings_Panel::Set_Sound_Image() {}
void Settings_Panel::Music_Button_Func() {}
void Settings_Panel::Sound_Button_Func() {}
void Settings_Panel::Left_Wheel_Button_Func() {}
void Settings_Panel::Right_Wheel_Button_Func() {}
void Settings_Panel::Left_Arrow_Button_Func() {}
void Settings_Panel::Right_Arrow_Button_Func() {}
void Settings_Panel::on_create() {}
void Settings_Panel::on_first_frame() {}
void Settings_Panel::Store_Layout(int, int) {}
