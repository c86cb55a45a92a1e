#pragma once
// On the plus-time and minus-time banner templates the HUD copies when a
// time pickup is collected. The banner's animation calls Add_Time_Func (plus
// banner) or Remove_Time_Func (minus banner) as an event: that changes the
// HUD's remaining countdown time by 3 seconds and removes the banner.
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"

class Vexa_UIDashboardDisplay;

class Time_Feedback : public platform::Component {
 public:
  static constexpr float Time_Change = 3.0f;  // seconds per banner

  platform::Ref<Vexa_UIDashboardDisplay> Canvas;  // the scene's HUD, found on the first frame

  static void fields(platform::FieldList<Time_Feedback>& f);

  void on_first_frame() override;

  // Animation events of the two banners.
  void Add_Time_Func();
  void Remove_Time_Func();

 private:
  void Change_Time(float seconds);
  // One banner changes the time once, even if its animation fires the event
  // again before the banner is gone at the end of the frame.
  bool applied_ = false;
};
