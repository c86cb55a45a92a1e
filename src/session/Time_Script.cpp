#include "session/Time_Script.h"

#include "platform/core/Registry.h"

CURBSIDE_COMPONENT(Time_Script);

void Time_Script::fields(platform::FieldList<Time_Script>& f) { f.add("is_Positive", &Time_Script::is_Positive); }

void Time_Script::on_first_frame() {}
void Time_Script::on_trigger_enter(platform::Collider&) {}
