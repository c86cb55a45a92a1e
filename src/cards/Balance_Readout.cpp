/*
 * Polls the stored balance each frame and moves the label towards it in a straight line over
 * Count_Seconds. A change in mid-count starts a new count from the number on show, so the label
 * does not jump.
 */
#include "cards/Balance_Readout.h"

#include <algorithm>
#include <cmath>

#include "persistence/Save_Manager.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Text.h"

CURBSIDE_COMPONENT(Balance_Readout);

int Balance_Readout::Stored() const {
  if (Currency == "diamonds") return engine().store().get_int(Save_Keys::Diamond_Count);
  if (Currency == "dollars") return engine().store().get_int(Save_Keys::Dollar_Count);
  throw platform::Fault("Balance_Readout: no currency \"" + Currency + "\" (dollars or diamonds)");
}

void Balance_Readout::on_first_frame() {
  // Equal values and t_ at 1 make the first showing immediate, without a count.
  shown_ = to_ = Stored();
  Show();
}

void Balance_Readout::on_frame() {
  const int stored = Stored();
  if (stored != to_) {
    from_ = static_cast<float>(shown_);
    to_ = stored;
    t_ = 0.0f;
  }
  if (t_ >= 1.0f) return;
  // Real time: the count goes on while the clock is stopped.
  t_ = std::min(1.0f, t_ + engine().time().real_dt / Count_Seconds);
  // From 100 to 160, half way through (t_ = 0.5) the label shows 130.
  shown_ = static_cast<int>(std::lround(from_ + (static_cast<float>(to_) - from_) * t_));
  Show();
}

void Balance_Readout::Show() {
  platform::require(get_component<platform::Text>(), "text label of the balance").set_text(std::to_string(shown_));
}
