#pragma once
// The prize record of the win scene ("Vexa Assets/Level Prize SO"): for each
// difficulty level a list of cash prizes and a list of diamond prizes, entry
// i being the prize of level index i (the stored "Level_Index").
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/Registry.h"

class Level_Prize_SO_Base_Class : public platform::Record {
 public:
  static constexpr const char* Path = "Vexa Assets/Level Prize SO";

  std::vector<int> Difficulty_1_Cash_Prize;
  std::vector<int> Difficulty_1_Diamond_Prize;
  std::vector<int> Difficulty_2_Cash_Prize;
  std::vector<int> Difficulty_2_Diamond_Prize;
  std::vector<int> Difficulty_3_Cash_Prize;
  std::vector<int> Difficulty_3_Diamond_Prize;
  std::vector<int> Difficulty_4_Cash_Prize;
  std::vector<int> Difficulty_4_Diamond_Prize;
  std::vector<int> Difficulty_5_Cash_Prize;
  std::vector<int> Difficulty_5_Diamond_Prize;

  static void fields(platform::FieldList<Level_Prize_SO_Base_Class>& f);

  // The lists of difficulty level 1..5; nullptr for any other level.
  const std::vector<int>* Cash_Prizes(int difficulty) const;
  const std::vector<int>* Diamond_Prizes(int difficulty) const;
};
