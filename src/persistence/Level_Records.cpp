#include "persistence/Level_Records.h"

#include <cmath>
#include <string>

#include "persistence/Save_Manager.h"
#include "platform/core/Engine.h"
#include "platform/core/Trace.h"
#include "platform/store/PreferenceStore.h"

namespace {

struct Last_Drive_Slot {
  std::optional<Drive_Result> result;
};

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
                                   {"best", r.best ? platform::TraceValue(*r.best) : platform::TraceValue()}});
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
    if (!Save_Keys::Is_Level_Key(key, Save_Keys::Stars_Prefix)) continue;
    const int stars = store.get_int(key);
    if (stars > 0 && stars <= Most_Stars) total += stars;
  }
  return total;
}
