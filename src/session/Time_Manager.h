#pragma once
// The time limits of the driving scene's levels, in whole seconds: one list
// per difficulty level, entry k for the level with level index k. Sits on the
// session manager's object ("_VexaSceneManager"), which keeps it as
// TimeManager; the HUD's countdown reads it. The values are scene data.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

class Time_Manager : public platform::Component {
 public:
  std::vector<int> Difficulty_1;
  std::vector<int> Difficulty_2;
  std::vector<int> Difficulty_3;
  std::vector<int> Difficulty_4;
  std::vector<int> Difficulty_5;

  static void fields(platform::FieldList<Time_Manager>& f) {
    f.add("Difficulty_1", &Time_Manager::Difficulty_1);
    f.add("Difficulty_2", &Time_Manager::Difficulty_2);
    f.add("Difficulty_3", &Time_Manager::Difficulty_3);
    f.add("Difficulty_4", &Time_Manager::Difficulty_4);
    f.add("Difficulty_5", &Time_Manager::Difficulty_5);
  }

  // The list of difficulty level 1..5; nullptr for any other level.
  const std::vector<int>* Difficulty_List(int difficulty) const;
  // The limit of one level: Difficulty_<difficulty>[level_index]. A Fault
  // names the list when the difficulty is outside 1..5 or the index outside
  // its list (content must hold an entry for every level).
  int Limit(int difficulty, int level_index) const;
};
