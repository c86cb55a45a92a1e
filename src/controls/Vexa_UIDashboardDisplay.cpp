#include "controls/Vexa_UIDashboardDisplay.h"

#include "platform/core/Registry.h"

CURBSIDE_COMPONENT(Vexa_UIDashboardDisplay);

void Vexa_UIDashboardDisplay::fields(platform::FieldList<Vexa_UIDashboardDisplay>&) {}

void Vexa_UIDashboardDisplay::Change_Direction_Sprite(int) {}
void Vexa_UIDashboardDisplay::Throw_Turn_Feedback_Event(int) {}
void Vexa_UIDashboardDisplay::Throw_Speed_Feedback_Event(int) {}
void Vexa_UIDashboardDisplay::Throw_Diamond_Collect_Event() {}
void Vexa_UIDashboardDisplay::Throw_Time_Collect_Event() {}
void Vexa_UIDashboardDisplay::Throw_Negative_Time_Collect_Event() {}
void Vexa_UIDashboardDisplay::Set_Controller_Pos() {}
void Vexa_UIDashboardDisplay::TUT_Point_D_Gear() {}
void Vexa_UIDashboardDisplay::TUT_Point_P_Gear() {}
void Vexa_UIDashboardDisplay::Pause_Button_Func() {}
void Vexa_UIDashboardDisplay::Settings_Button_Func() {}
void Vexa_UIDashboardDisplay::Garage_Button_Func() {}
void Vexa_UIDashboardDisplay::Open_Garage_Scene() {}
void Vexa_UIDashboardDisplay::Load_Garage_Scene() {}
void Vexa_UIDashboardDisplay::SetDisplayType(DisplayType type) { displayType = type; }
void Vexa_UIDashboardDisplay::CheckController() {}
int Vexa_UIDashboardDisplay::Get_Level_Bonus_Time() const { return 0; }
platform::Sequence Vexa_UIDashboardDisplay::Clear_Animator_Controller(int, platform::Ref<platform::Animator>) {
  co_return;
}
void Vexa_UIDashboardDisplay::on_create() {}
void Vexa_UIDashboardDisplay::on_enable() {}
void Vexa_UIDashboardDisplay::on_disable() {}
void Vexa_UIDashboardDisplay::on_first_frame() {}
void Vexa_UIDashboardDisplay::on_frame() {}
void Vexa_UIDashboardDisplay::on_after_frame() {}
void Vexa_UIDashboardDisplay::Set_Display_Groups() {}
void Vexa_UIDashboardDisplay::Run_Countdown() {}
void Vexa_UIDashboardDisplay::Play_Feedback_Banner() {}
void Vexa_UIDashboardDisplay::Show_Tutorial_Arrow(const std::string&) {}
void Vexa_UIDashboardDisplay::Copy_Banner(const std::string&) {}
