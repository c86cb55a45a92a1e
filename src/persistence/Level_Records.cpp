#include "persistence/Level_Records.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "persistence/Save_Manager.h"
#include "platform/core/Engine.h"
#include "platform/core/Trace.h"
#include "platform/store/PreferenceStore.h"

namespace {

struct Last_Drive_Slot {
  std::optional<Drive_Result> result;
};

// True for "Stars_<d>_<i>" with two whole numbers.
bool Is_Stars_Key(std::string_view key) {
  constexpr std::string_view prefix = "Stars_";
  if (!key.starts_with(prefix)) return false;
  key.remove_prefix(prefix.size());
  int d = 0, i = 0;
  auto [after_d, ok_d] = std::from_chars(key.data(), key.data() + key.size(), d);
  if (ok_d != std::errc() || after_d == key.data() + key.size() || *after_d != '_') return false;
  auto [after_i, ok_i] = std::from_chars(after_d + 1, key.data() + key.size(), i);
  return ok_i == std::errc() && after_i == key.data() + key.size() && after_i != after_d + 1;
}

}  // namespace

int Level_Records::Stars_For(float seconds, int limit) {
  if (limit <= 0 || !std::isfinite(seconds)) return 0;
  const float used = seconds / static_cast<float>(limit);
  if (used <= Three_Star_Share) return 3;
  if (used <= Two_Star_Share) return 2;
  return 1;
}

const Drive_Result& Level_Records::Record_Win(platform::Engine& engine, int difficulty, int level_index, float seconds,
                                              int limit, bool in_time) {
  platform::PreferenceStore& store = engine.store();
  Drive_Result r;
  r.difficulty = difficulty;
  r.level_index = level_index;
  r.seconds = seconds;
  r.limit = limit;
  r.best = Best_Time(store, difficulty, level_index);
  if (in_time) {
    r.stars = Stars_For(seconds, limit);
    if (!r.best || seconds < *r.best) {
      r.new_best = r.best.has_value();
      r.best_set = true;
      r.best = seconds;
      store.set_float(Save_Keys::Best_Time(difficulty, level_index), seconds);
    }
    if (r.stars > Stars(store, difficulty, level_index)) store.set_int(Save_Keys::Stars(difficulty, level_index), r.stars);
  }
  platform::Trace::emit("result", {{"difficulty", difficulty},
                                   {"level", level_index},
                                   {"seconds", seconds},
                                   {"stars", r.stars},
                                   {"best", r.best ? nlohmann::json(*r.best) : nlohmann::json()}});
  auto& slot = engine.service<Last_Drive_Slot>().result;
  slot = r;
  return *slot;
}

const Drive_Result* Level_Records::Last_Result(platform::Engine& engine) {
  const auto& slot = engine.service<Last_Drive_Slot>().result;
  return slot ? &*slot : nullptr;
}

std::optional<float> Level_Records::Best_Time(const platform::PreferenceStore& store, int difficulty, int level_index) {
  const float t = store.get_float(Save_Keys::Best_Time(difficulty, level_index), 0.0f);
  if (!(t > 0.0f)) return std::nullopt;
  return t;
}

int Level_Records::Stars(const platform::PreferenceStore& store, int difficulty, int level_index) {
  const int stars = store.get_int(Save_Keys::Stars(difficulty, level_index));
  return stars >= 0 && stars <= Most_Stars ? stars : 0;
}

int Level_Records::Total_Stars(const platform::PreferenceStore& store) {
  int total = 0;
  for (const std::string& key : store.keys()) {
    if (!Is_Stars_Key(key)) continue;
    const int stars = store.get_int(key);
    if (stars > 0 && stars <= Most_Stars) total += stars;
  }
  return total;
}
