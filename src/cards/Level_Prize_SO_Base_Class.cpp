/*
 * Registers ten prize lists by name and picks one by difficulty. The win canvas fetches the
 * record, asks for the cash and the diamond list of the stored difficulty, and indexes each with
 * the stored level index. Checking that index against the list's size is left to the caller.
 */
#include "cards/Level_Prize_SO_Base_Class.h"

CURBSIDE_RECORD(Level_Prize_SO_Base_Class);

void Level_Prize_SO_Base_Class::fields(platform::FieldList<Level_Prize_SO_Base_Class>& f) {
  using R = Level_Prize_SO_Base_Class;
  f.add("Difficulty_1_Cash_Prize", &R::Difficulty_1_Cash_Prize);
  f.add("Difficulty_1_Diamond_Prize", &R::Difficulty_1_Diamond_Prize);
  f.add("Difficulty_2_Cash_Prize", &R::Difficulty_2_Cash_Prize);
  f.add("Difficulty_2_Diamond_Prize", &R::Difficulty_2_Diamond_Prize);
  f.add("Difficulty_3_Cash_Prize", &R::Difficulty_3_Cash_Prize);
  f.add("Difficulty_3_Diamond_Prize", &R::Difficulty_3_Diamond_Prize);
  f.add("Difficulty_4_Cash_Prize", &R::Difficulty_4_Cash_Prize);
  f.add("Difficulty_4_Diamond_Prize", &R::Difficulty_4_Diamond_Prize);
  f.add("Difficulty_5_Cash_Prize", &R::Difficulty_5_Cash_Prize);
  f.add("Difficulty_5_Diamond_Prize", &R::Difficulty_5_Diamond_Prize);
}

// Returns a pointer into this record, not a copy, so it is good only while the record lives.
// Difficulty 3 gives the third cash list; 0 or 6 gives nullptr, which the caller must test.
const std::vector<int>* Level_Prize_SO_Base_Class::Cash_Prizes(int difficulty) const {
  switch (difficulty) {
    case 1: return &Difficulty_1_Cash_Prize;
    case 2: return &Difficulty_2_Cash_Prize;
    case 3: return &Difficulty_3_Cash_Prize;
    case 4: return &Difficulty_4_Cash_Prize;
    case 5: return &Difficulty_5_Cash_Prize;
    default: return nullptr;
  }
}

const std::vector<int>* Level_Prize_SO_Base_Class::Diamond_Prizes(int difficulty) const {
  switch (difficulty) {
    case 1: return &Difficulty_1_Diamond_Prize;
    case 2: return &Difficulty_2_Diamond_Prize;
    case 3: return &Difficulty_3_Diamond_Prize;
    case 4: return &Difficulty_4_Diamond_Prize;
    case 5: return &Difficulty_5_Diamond_Prize;
    default: return nullptr;
  }
}
