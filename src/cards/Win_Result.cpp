#include "cards/Win_Result.h"

#include <cstdio>

#include "persistence/Level_Records.h"
#include "persistence/Save_Manager.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/store/PreferenceStore.h"

CURBSIDE_COMPONENT(Win_Result);

void Win_Result::fields(platform::FieldList<Win_Result>& f) {
  f.add("Star_1", &Win_Result::Star_1);
  f.add("Star_2", &Win_Result::Star_2);
  f.add("Star_3", &Win_Result::Star_3);
  f.add("Star_Won_Image", &Win_Result::Star_Won_Image);
  f.add("Star_Missed_Image", &Win_Result::Star_Missed_Image);
  f.add("Time_Text", &Win_Result::Time_Text);
  f.add("Best_Text", &Win_Result::Best_Text);
  f.add("New_Best", &Win_Result::New_Best);
}

std::string Win_Result::Seconds_Text(float seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(seconds));
  return text;
}

void Win_Result::on_first_frame() {
  const platform::PreferenceStore& store = engine().store();
  const Drive_Result* r = Level_Records::Last_Result(engine());
  const bool shown = r && store.has(Save_Keys::is_Tutorial_played_new) &&
                     r->difficulty == store.get_int(Save_Keys::Selected_Level_Difficulty) &&
                     r->level_index == store.get_int(Save_Keys::Level_Index);
  if (!shown) {
    object().set_active(false);
    return;
  }
  const platform::Ref<platform::Image>* stars[] = {&Star_1, &Star_2, &Star_3};
  for (int k = 0; k < 3; ++k)
    if (platform::Image* star = stars[k]->get()) star->set_sprite(k < r->stars ? Star_Won_Image : Star_Missed_Image);
  if (auto* t = Time_Text.get()) t->set_text("TIME  " + Seconds_Text(r->seconds) + (r->stars == 0 ? "  (over time)" : ""));
  if (auto* t = Best_Text.get()) t->set_text("BEST  " + (r->best ? Seconds_Text(*r->best) : std::string("-")));
  if (auto* badge = New_Best.get()) badge->set_active(r->new_best);
}
