#include "missions/Mission_Manager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "garage/Garage_UI_Canvas.h"
#include "missions/Reward_Panel_Base_Class.h"
#include "persistence/Save_Manager.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"
#include "platform/core/Trace.h"
#include "platform/resources/Resources.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

CURBSIDE_COMPONENT(Mission_Manager);

const std::array<Mission_Manager::Row_Kind, Mission_Manager::Row_Count> Mission_Manager::Row_Kinds{{
    {&Mission_SO_Base_Class::TimeMissions, Save_Keys::Time_Mission_Index, Save_Keys::Elapsed_Time, true, 60},
    {&Mission_SO_Base_Class::LevelMissions, Save_Keys::Level_Mission_Index, Save_Keys::Succedded_Park_in_Time, false, 1},
    {&Mission_SO_Base_Class::UnStoppedPlayMissions, Save_Keys::Unstopped_Play_Index, Save_Keys::Unstopped_Play_count,
     false, 1},
    {&Mission_SO_Base_Class::KilometerMissions, Save_Keys::Kilometer_Mission_Index, Save_Keys::Travel_Distance, true,
     1000},
    {&Mission_SO_Base_Class::ParkingMissions, Save_Keys::Parking_Mission_Index, Save_Keys::Succedded_Park, false, 1},
}};

namespace {

constexpr float Row_X = 150.0f;
constexpr const char* No_Prize = "-";

// The smaller of two sizes over the larger: 1 when they are equal (or
// either is not a size).
float smaller_over_larger(float a, float b) {
  if (a <= 0.0f || b <= 0.0f) return 1.0f;
  return std::min(a, b) / std::max(a, b);
}

// The integer a label shows, when it shows one.
std::optional<int> shown_integer(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || at != end) return std::nullopt;
  return value;
}

// The label grows by the prize it was paid; a label that shows no number
// shows the stored balance instead.
void grow_label(platform::Text& label, int prize, int stored_balance) {
  const auto shown = shown_integer(label.text);
  label.set_text(std::to_string(shown ? Save_Manager::Saturating_Add(*shown, prize) : stored_balance));
}

}  // namespace

void Mission_Manager::on_first_frame() {
  MissionSo = engine().resources().record<Mission_SO_Base_Class>(Mission_SO_Base_Class::Path);
  GarageUICanvas.reset(&platform::require(get_component<Garage_UI_Canvas>(), "garage menu beside the mission list"));
  Original_Panel = GarageUICanvas->Mission_Panel;
  Modify_Panel();
  Open_Mission_Panel();
}

void Mission_Manager::Modify_Panel() {
  Panel_Scale = Original_Panel->transform().local_scale();
  Y_Poses = {260.0f, 130.0f, 0.0f, -130.0f, -260.0f};
}

void Mission_Manager::Open_Mission_Panel() {
  for (int r = 0; r < Row_Count; ++r) {
    // Creating the row builds its pieces and moves it into the panel.
    platform::SceneObject& row = engine().resources().instantiate(SubMission, scene());
    auto* panel = row.get_component<Reward_Panel_Base_Class>();
    if (!panel || !panel->Collect_Button)
      throw platform::Fault("mission row " + std::to_string(r) + " from \"" + SubMission + "\" was not built");
    Place_Row(row, r);
    Mission_Panel_List.emplace_back(panel);
    Fill_Row(r);
    if (!Progress_Of(r).full) panel->Collect_Button->set_interactable(false);
  }
  GarageUICanvas->Mission_exit_button->object().set_as_last_sibling();
  Show_Ready_Count();
}

// The row sits at x = 150 times the smaller width over the larger and
// y = its base position times the larger height over the smaller, the
// reference resolution against the canvas. The sizes are the canvas's own
// units, which already scale with the screen (the menu canvas matches the
// reference height), so the row keeps its authored scale: on a screen as
// high as the reference this is the same scale and place as measuring the
// screen in pixels, and on a higher or lower one (a 1280x720 window) the
// rows still line up inside the panel instead of shrinking and spreading.
void Mission_Manager::Place_Row(platform::SceneObject& row, int row_index) {
  const platform::Canvas& canvas =
      platform::require(platform::Canvas::of(GarageUICanvas->object()), "canvas of the garage menu").root();
  const platform::Vec2 reference = canvas.reference_resolution;
  const platform::Vec2 size = canvas.size();
  const float x = Row_X * smaller_over_larger(reference.x, size.x);
  const float y = Y_Poses[static_cast<std::size_t>(row_index)] / smaller_over_larger(reference.y, size.y);
  platform::UiRect::of(row).set_anchored_position({x, y});
}

Reward_Panel_Base_Class& Mission_Manager::Row(int row_index) const {
  if (row_index < 0 || row_index >= static_cast<int>(Mission_Panel_List.size()))
    throw platform::Fault("there is no mission row " + std::to_string(row_index));
  return *Mission_Panel_List[static_cast<std::size_t>(row_index)];
}

platform::Button* Mission_Manager::Collect_Button_Of(int row_index) const {
  if (row_index < 0 || row_index >= static_cast<int>(Mission_Panel_List.size())) return nullptr;
  auto* row = Mission_Panel_List[static_cast<std::size_t>(row_index)].get();
  return row ? row->Collect_Button.get() : nullptr;
}

Mission_Manager::Row_Progress Mission_Manager::Progress_Of(int row_index) const {
  if (row_index < 0 || row_index >= Row_Count) throw platform::Fault("there is no mission row " + std::to_string(row_index));
  const Row_Kind& kind = Row_Kinds[static_cast<std::size_t>(row_index)];
  const std::vector<Mission_Base_Class>& list = (*MissionSo).*kind.list;
  const platform::PreferenceStore& store = engine().store();
  Row_Progress p;
  // A step index below 0 is no step the game writes: it reads as the first.
  p.step = std::max(0, store.get_int(kind.step_key));
  const double counter =
      kind.float_counter ? static_cast<double>(store.get_float(kind.counter_key)) : store.get_int(kind.counter_key);
  // Cut towards zero; the stored float is finite, and held where a 64-bit
  // integer can hold it.
  p.value = static_cast<long long>(std::trunc(std::clamp(counter, -9.0e18, 9.0e18)));
  if (static_cast<std::size_t>(p.step) >= list.size()) {
    p.fill = 1.0f;  // every mission of the list is collected
    return p;
  }
  p.entry = &list[static_cast<std::size_t>(p.step)];
  p.target = static_cast<long long>(p.entry->progress) * kind.unit;
  // A target of 0 or less is reached from the start (the record's content
  // test keeps every target above 0).
  const double ratio = p.target > 0 ? counter / static_cast<double>(p.target) : 1.0;
  p.fill = static_cast<float>(std::clamp(ratio, 0.0, 1.0));
  p.full = counter >= static_cast<double>(p.target);
  return p;
}

void Mission_Manager::Fill_Row(int row_index) {
  Set_Mission_Info(row_index);
  Set_Mission_Prize(row_index);
  Fill_Progress_Image(row_index);
  Set_Progress(row_index);
}

void Mission_Manager::Set_Mission_Info(int row_index) {
  const Row_Progress p = Progress_Of(row_index);
  Row(row_index).Info_Text->set_text(p.entry ? p.entry->Info : Used_Up_Info);
}

void Mission_Manager::Set_Mission_Prize(int row_index) {
  const Row_Progress p = Progress_Of(row_index);
  Reward_Panel_Base_Class& row = Row(row_index);
  row.Diamond_Text->set_text(p.entry ? std::to_string(p.entry->diamond_prize) : No_Prize);
  row.Coin_Text->set_text(p.entry ? std::to_string(p.entry->gold_prize) : No_Prize);
}

void Mission_Manager::Fill_Progress_Image(int row_index) {
  const Row_Progress p = Progress_Of(row_index);
  platform::Image& bar = *Row(row_index).Progress_Image;
  if (!bar.has_sprite()) bar.set_sprite(Bar_Sprite);
  bar.set_fill_amount(p.fill);
}

void Mission_Manager::Set_Progress(int row_index) {
  Row(row_index).Info_Progress_Text->set_text(Progress_Text(row_index, Progress_Of(row_index)));
}

std::string Mission_Manager::Progress_Text(int row_index, const Row_Progress& p) const {
  const Row_Kind& kind = Row_Kinds[static_cast<std::size_t>(row_index)];
  const std::vector<Mission_Base_Class>& list = (*MissionSo).*kind.list;
  // A used-up row reads in the unit of its last mission.
  const Mission_Base_Class* entry = p.entry ? p.entry : list.empty() ? nullptr : &list.back();
  const Reading reading = Reading_For(row_index, entry ? entry->progress : 0);
  const std::string value = In_Units(p.value, reading);
  if (!p.entry) return value + reading.unit;
  return value + " / " + In_Units(p.target, {reading.per, 0, reading.grouped, ""}) + reading.unit;
}

Mission_Manager::Reading Mission_Manager::Reading_For(int row_index, int target) {
  switch (row_index) {
    case 0:  // "Play for 2 hours", "Play for 45 minutes"
      if (target >= 60 && target % 60 == 0) return {3600, 1, false, " h"};
      return {60, 0, false, " min"};
    case 3:  // "Drive 2 km" to a tenth, "Drive 1 000 km" in whole kilometres
      return {1000, target < 100 ? 1 : 0, true, " km"};
    default:
      return {1, 0, false, ""};
  }
}

std::string Mission_Manager::In_Units(long long counter, const Reading& reading) {
  // Cut towards zero, in tenths when the reading has a decimal.
  const long long scale = reading.decimals > 0 ? 10 : 1;
  const long long cut = counter / reading.per * scale + counter % reading.per * scale / reading.per;
  const long long whole = cut / scale;
  std::string digits = std::to_string(whole < 0 ? -whole : whole);
  if (reading.grouped)
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), " ");
  std::string out = (cut < 0 ? "-" : "") + digits;
  if (reading.decimals > 0) out += "." + std::to_string((cut < 0 ? -cut : cut) % scale);
  return out;
}

void Mission_Manager::Update_Row(int row_index) {
  const Row_Progress p = Progress_Of(row_index);
  if (p.entry && p.full) Collect(row_index, p);
  Fill_Row(row_index);
  Show_Ready_Count();
}

void Mission_Manager::Collect(int row_index, const Row_Progress& p) {
  platform::PreferenceStore& store = engine().store();
  const Mission_Base_Class prize = *p.entry;
  // The step is written first, so the flush of the first prize stores both:
  // no moment on disk has a prize paid and still to collect.
  store.set_int(Row_Kinds[static_cast<std::size_t>(row_index)].step_key, Save_Manager::Saturating_Add(p.step, 1));
  if (prize.diamond_prize != 0) {
    Save_Manager::Increase_Diamond(engine(), prize.diamond_prize);
    grow_label(*GarageUICanvas->Diamond_Text, prize.diamond_prize, store.get_int(Save_Keys::Diamond_Count));
  }
  if (prize.gold_prize != 0) {
    Save_Manager::Increase_Dollar(engine(), prize.gold_prize);
    grow_label(*GarageUICanvas->Dollar_Text, prize.gold_prize, store.get_int(Save_Keys::Dollar_Count));
  }
  store.flush();
  platform::Trace::emit("mission_collect", {{"row", row_index},
                                            {"step", p.step},
                                            {"diamonds", prize.diamond_prize},
                                            {"dollars", prize.gold_prize}});
  Row(row_index).Collect_Button->set_interactable(false);
}

// A garage without the badge still has its missions.
void Mission_Manager::Show_Ready_Count() {
  platform::Button* missions_button = GarageUICanvas->Missions_Button.get();
  platform::SceneObject* badge = missions_button ? missions_button->object().find_child(Ready_Badge) : nullptr;
  if (!badge) return;
  int ready = 0;
  for (int r = 0; r < Row_Count; ++r)
    if (const platform::Button* button = Collect_Button_Of(r); button && button->interactable()) ++ready;
  badge->set_active(ready > 0);
  if (auto* count = badge->get_component_in_children<platform::Text>(true)) count->set_text(std::to_string(ready));
}
