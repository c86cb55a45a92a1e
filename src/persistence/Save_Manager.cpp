#include "persistence/Save_Manager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Trace.h"
#include "platform/store/PreferenceStore.h"

CURBSIDE_COMPONENT(Save_Manager);

namespace {

using platform::PreferenceStore;
using platform::PreferenceType;

// The stored value as the trace shows it: null when absent.
platform::TraceValue traced_value(const PreferenceStore& store, std::string_view key) {
  const auto type = store.type_of(key);
  if (!type) return nullptr;
  switch (*type) {
    case PreferenceType::int_value: return store.get_int(key);
    case PreferenceType::float_value: return store.get_float(key);
    case PreferenceType::string_value: return store.get_string(key);
  }
  return nullptr;
}

// Every write of this class goes through these two, so each one is traced.
// The new value is read back: the store refuses values it cannot save.
void write_int(PreferenceStore& store, std::string_view key, int value) {
  platform::TraceValue old = traced_value(store, key);
  store.set_int(key, value);
  platform::Trace::emit("store_write", {{"key", key}, {"old", std::move(old)}, {"new", traced_value(store, key)}});
}

void write_float(PreferenceStore& store, std::string_view key, float value) {
  platform::TraceValue old = traced_value(store, key);
  store.set_float(key, value);
  platform::Trace::emit("store_write", {{"key", key}, {"old", std::move(old)}, {"new", traced_value(store, key)}});
}

// Does not flush, so that move_card can change two counts before a single flush. At a stored
// 2147483647, adding 1 leaves the value as it is.
void add_int(PreferenceStore& store, std::string_view key, long long amount) {
  write_int(store, key, Save_Manager::Saturating_Add(store.get_int(key), amount));
}

// Adds to a counter and flushes.
void count(platform::Engine& engine, const char* key, long long amount) {
  add_int(engine.store(), key, amount);
  engine.store().flush();
}

template <std::size_t N>
void seed(PreferenceStore& store, const std::array<Save_Manager::Key_Value, N>& values) {
  for (const auto& v : values) {
    if (store.has(v.key)) continue;
    if (v.is_float) write_float(store, v.key, v.float_value);
    else write_int(store, v.key, v.int_value);
  }
  store.flush();
}

// Runs before any key is built, since Card_Count would accept 0 and name a count that is never
// seeded.
bool is_card_level(int card_level) {
  if (card_level >= Save_Manager::Lowest_Card_Level && card_level <= Save_Manager::Highest_Card_Level) return true;
  platform::log_warn("level card move ignored: there is no difficulty level " + std::to_string(card_level));
  return false;
}

// A card moves only from a level that holds one, so no count goes below
// zero and the total never grows, whatever the stored counts were.
void move_card(PreferenceStore& store, int from_level, int to_level) {
  // Tested before either write, so a refused move leaves both counts untouched. With counts 1 and
  // 0, a move from level 2 to 3 leaves 0 and 1.
  if (store.get_int(Save_Keys::Card_Count(from_level)) <= 0) {
    platform::log_warn("level card move ignored: no card of difficulty level " + std::to_string(from_level) +
                       " to move to level " + std::to_string(to_level));
    return;
  }
  add_int(store, Save_Keys::Card_Count(from_level), -1);
  add_int(store, Save_Keys::Card_Count(to_level), 1);
  store.flush();
}

}  // namespace

// Ownership keys count from 1 but paint keys from 0: car index 2 is owned under "Car_3" and
// painted under "Car_Color_2".
std::string Save_Keys::Car_Owned(int car_index) { return "Car_" + std::to_string(car_index + 1); }

std::string Save_Keys::Card_Count(int card_level) { return "Level_" + std::to_string(card_level) + "_Card_Count"; }

std::string Save_Keys::Car_Color(int car_index) { return "Car_Color_" + std::to_string(car_index); }

std::string Save_Keys::Lighting_Index(const std::string& scene_name) { return "Lighting_Index_" + scene_name; }

std::string Save_Keys::Best_Time(int difficulty, int level_index) {
  return Best_Time_Prefix + std::to_string(difficulty) + "_" + std::to_string(level_index);
}

std::string Save_Keys::Stars(int difficulty, int level_index) {
  return Stars_Prefix + std::to_string(difficulty) + "_" + std::to_string(level_index);
}

bool Save_Keys::Is_Level_Key(std::string_view key, std::string_view prefix) {
  if (!key.starts_with(prefix)) return false;
  key.remove_prefix(prefix.size());
  const auto mid = key.find('_');
  auto digits = [](std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  return mid != std::string_view::npos && digits(key.substr(0, mid)) && digits(key.substr(mid + 1));
}

// The sum is formed in long long and clamped before it is narrowed: 2147483600 + 100 gives
// 2147483700, which becomes 2147483647.
int Save_Manager::Saturating_Add(int a, long long b) {
  constexpr long long lo = std::numeric_limits<int>::min();
  constexpr long long hi = std::numeric_limits<int>::max();
  // b is an int or the negation of one, so the sum fits in a long long.
  return static_cast<int>(std::clamp(static_cast<long long>(a) + b, lo, hi));
}

void Save_Manager::Set_Save_System(platform::Engine& engine) { seed(engine.store(), First_Run_Values); }

void Save_Manager::Set_Car_Modifies() { seed(engine().store(), Car_Paint_Values); }

void Save_Manager::Increase_Dollar(platform::Engine& engine, int dollar_to_add) {
  count(engine, Save_Keys::Dollar_Count, dollar_to_add);
}

void Save_Manager::Decrease_Dollar(platform::Engine& engine, int dollar_to_remove) {
  // Widened before the minus sign, because negating the lowest int would overflow an int.
  count(engine, Save_Keys::Dollar_Count, -static_cast<long long>(dollar_to_remove));
}

void Save_Manager::Increase_Diamond(platform::Engine& engine, int diamond_to_add) {
  count(engine, Save_Keys::Diamond_Count, diamond_to_add);
}

void Save_Manager::Decrease_Diamond(platform::Engine& engine, int diamond_to_remove) {
  count(engine, Save_Keys::Diamond_Count, -static_cast<long long>(diamond_to_remove));
}

void Save_Manager::Increase_Current_Level_Card(platform::Engine& engine, int card_level) {
  // The top level is tested first, so a win at level 5 returns silently while level 6 logs a
  // warning.
  if (card_level == Highest_Card_Level || !is_card_level(card_level)) return;
  move_card(engine.store(), card_level, card_level + 1);
}

void Save_Manager::Decrease_Current_Level_Card(platform::Engine& engine, int card_level) {
  if (card_level == Lowest_Card_Level || !is_card_level(card_level)) return;
  move_card(engine.store(), card_level, card_level - 1);
}

// Stores the level as given, without the range check that the card moves apply.
void Save_Manager::Set_Selected_Level_Difficulty(platform::Engine& engine, int level) {
  write_int(engine.store(), Save_Keys::Selected_Level_Difficulty, level);
  engine.store().flush();
}

void Save_Manager::Set_Level_Card_Counts(platform::Engine& engine, const std::array<int, 5>& counts) {
  PreferenceStore& store = engine.store();
  for (std::size_t i = 0; i < counts.size(); ++i) {
    const char* key = Save_Keys::Card_Count_Keys[i];
    if (store.type_of(key) == PreferenceType::int_value && store.get_int(key) == counts[i]) continue;
    write_int(store, key, counts[i]);
  }
  store.flush();
}

// Adds the whole scene time on each call, so a second call in the same scene counts the earlier
// seconds again: calls at 10 and 15 seconds add 25.
void Save_Manager::Get_Elapsed_Time(platform::Engine& engine) {
  PreferenceStore& store = engine.store();
  const double seconds = engine.time().scene_time;
  write_float(store, Save_Keys::Elapsed_Time, store.get_float(Save_Keys::Elapsed_Time) + static_cast<float>(seconds));
  store.flush();
}

// The fraction is dropped per call, not carried over: two calls with 0.6 add nothing.
void Save_Manager::Get_Traveled_Distance(platform::Engine& engine, float this_level_distance) {
  PreferenceStore& store = engine.store();
  write_float(store, Save_Keys::Travel_Distance,
              store.get_float(Save_Keys::Travel_Distance) + std::trunc(this_level_distance));
  store.flush();
}

void Save_Manager::Increase_Succedded_Park_Count(platform::Engine& engine) {
  count(engine, Save_Keys::Succedded_Park, 1);
}

void Save_Manager::Increase_Succedded_Park_Count_in_time(platform::Engine& engine) {
  count(engine, Save_Keys::Succedded_Park_in_Time, 1);
}

void Save_Manager::Increase_Unstopped_Play_Count(platform::Engine& engine) {
  count(engine, Save_Keys::Unstopped_Play_count, 1);
}

// Writes 0 instead of removing the key, so the next seeding finds it present and leaves it alone.
void Save_Manager::Erase_Unstopped_Play_Count(platform::Engine& engine) {
  write_int(engine.store(), Save_Keys::Unstopped_Play_count, 0);
  engine.store().flush();
}
