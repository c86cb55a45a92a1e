/*
 * Turns the first entry of a player collider into one HUD banner, chosen by is_Positive, and then
 * gives up its own object; the countdown itself is not touched here.
 */
#include "session/Time_Script.h"

#include "controls/Vexa_UIDashboardDisplay.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/core/Trace.h"
#include "platform/physics/Collider.h"

CURBSIDE_COMPONENT(Time_Script);

void Time_Script::fields(platform::FieldList<Time_Script>& f) {
  f.add("Canvas", &Time_Script::Canvas);
  f.add("is_Positive", &Time_Script::is_Positive);
}

void Time_Script::on_first_frame() { Canvas.reset(scene().find_component<Vexa_UIDashboardDisplay>()); }

void Time_Script::on_trigger_enter(platform::Collider& other) {
  if (collected_ || !other.object().compare_tag("Player")) return;
  // collected_ is set inside the two branches, so a pickup with another value is never marked and
  // simply ignores each entry.
  if (is_Positive == 1) {
    collected_ = true;
    Canvas->Throw_Time_Collect_Event();
    scene().destroy(object());
    platform::Trace::emit("pickup", {{"kind", "time_plus"}});
  }
  if (is_Positive == -1) {
    collected_ = true;
    Canvas->Throw_Negative_Time_Collect_Event();
    scene().destroy(object());
    platform::Trace::emit("pickup", {{"kind", "time_minus"}});
  }
}
