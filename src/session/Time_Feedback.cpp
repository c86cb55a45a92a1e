#include "session/Time_Feedback.h"

#include "platform/core/Registry.h"

CURBSIDE_COMPONENT(Time_Feedback);

void Time_Feedback::fields(platform::FieldList<Time_Feedback>& f) {
  f.op("Add_Time_Func", &Time_Feedback::Add_Time_Func);
  f.op("Remove_Time_Func", &Time_Feedback::Remove_Time_Func);
}

void Time_Feedback::on_first_frame() {}
void Time_Feedback::Add_Time_Func() {}
void Time_Feedback::Remove_Time_Func() {}
void Time_Feedback::Change_Time(float) {}
