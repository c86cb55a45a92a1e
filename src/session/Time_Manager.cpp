/*
 * Finds a level's time limit in two steps, the list by difficulty and then the entry by index, and
 * stops with a Fault when either has no match, so a gap in the scene data never passes for a
 * limit.
 */
#include "session/Time_Manager.h"

#include <string>

#include "platform/core/Fault.h"
#include "platform/core/Registry.h"

CURBSIDE_COMPONENT(Time_Manager);

const std::vector<int>* Time_Manager::Difficulty_List(int difficulty) const {
  switch (difficulty) {
    case 1: return &Difficulty_1;
    case 2: return &Difficulty_2;
    case 3: return &Difficulty_3;
    case 4: return &Difficulty_4;
    case 5: return &Difficulty_5;
    default: return nullptr;
  }
}

int Time_Manager::Limit(int difficulty, int level_index) const {
  const std::vector<int>* list = Difficulty_List(difficulty);
  if (!list) throw platform::Fault("no time limits for difficulty level " + std::to_string(difficulty));
  // With 5 entries, indices 0 to 4 pass and 5 throws; an empty list refuses every index.
  if (level_index < 0 || level_index >= static_cast<int>(list->size()))
    throw platform::Fault("Difficulty_" + std::to_string(difficulty) + " has no time limit for level index " +
                          std::to_string(level_index) + " (" + std::to_string(list->size()) + " entries)");
  return (*list)[static_cast<std::size_t>(level_index)];
}
