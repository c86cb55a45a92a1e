#include "session/Time_Feedback.h"

#include "controls/Vexa_UIDashboardDisplay.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"

CURBSIDE_COMPONENT(Time_Feedback);

void Time_Feedback::fields(platform::FieldList<Time_Feedback>& f) {
  f.add("Canvas", &Time_Feedback::Canvas);
  f.op("Add_Time_Func", &Time_Feedback::Add_Time_Func);
  f.op("Remove_Time_Func", &Time_Feedback::Remove_Time_Func);
}

void Time_Feedback::on_first_frame() { Canvas.reset(scene().find_component<Vexa_UIDashboardDisplay>()); }

void Time_Feedback::Add_Time_Func() { Change_Time(Time_Change); }

void Time_Feedback::Remove_Time_Func() { Change_Time(-Time_Change); }

void Time_Feedback::Change_Time(float seconds) {
  if (applied_) return;
  // The banner is copied during a frame and its animation may reach the
  // event before the banner's first frame: find the HUD now if need be.
  if (!Canvas) Canvas.reset(scene().find_component<Vexa_UIDashboardDisplay>());
  Canvas->remaining_time += seconds;
  applied_ = true;
  scene().destroy(object());
}
