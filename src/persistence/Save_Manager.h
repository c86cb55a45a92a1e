#pragma once
// The save's key schema and every read-modify-write of the game's counters.
//
// Everything the game remembers between runs lives in the preference store
// under the keys of First_Run_Values and Car_Paint_Values (plus the presence
// flags "is_Tutorial_played_new" and "tutorialfinished", which nothing seeds).
// Options and flags are read and written directly by the components that own
// them; currency, level cards and statistics go through the operations here.
//
// Each writing operation reads the current stored value (no copy is kept
// between calls), writes, flushes before it returns, and traces one
// "store_write" event per key with the old and the new value. Integer sums
// saturate at the limits of the stored 32-bit integer rather than wrap, so a
// huge prize can never turn a balance negative; a balance may still go below
// zero when a caller spends without checking it first.
//
// Most operations are class-level (static). Set_Car_Modifies is called on the
// component that the garage showcase adds to its own object.
#include <array>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

// One key of the save with its first-run value and type.
struct Save_Key_Value {
  constexpr Save_Key_Value(const char* k, int v) : key(k), int_value(v) {}
  constexpr Save_Key_Value(const char* k, float v) : key(k), is_float(true), float_value(v) {}

  const char* key;
  bool is_float = false;
  int int_value = 0;
  float float_value = 0.0f;
};

class Save_Manager : public platform::Component {
 public:
  using Key_Value = Save_Key_Value;

  // Seeded by Set_Save_System, in this order.
  static constexpr auto First_Run_Values = std::to_array<Key_Value>({
      {"Dollar_Count", 100},
      {"Diamond_Count", 0},
      {"Selected_Car_Index", 0},
      {"Level_Index", 0},
      {"Car_1", 1},
      {"Car_2", 0},
      {"Car_3", 0},
      {"Car_4", 0},
      {"Car_5", 0},
      {"Car_6", 0},
      {"Car_7", 0},
      {"Car_8", 0},
      {"Level_1_Card_Count", 5},
      {"Level_2_Card_Count", 0},
      {"Level_3_Card_Count", 0},
      {"Level_4_Card_Count", 0},
      {"Level_5_Card_Count", 0},
      {"Selected_Level_Difficulty", 1},
      {"Is_Traffic_Exist", 1},
      {"Is_Blocks_Exist", 1},
      {"is_Volume_On", 1},
      {"is_Music_On", 1},
      {"Controller_Left", 0},
      {"controller_wheel", 1},
      {"Time_Mission_Index", 0},
      {"Level_Mission_Index", 0},
      {"Unstopped_Play_Index", 0},
      {"Kilometer_Mission_Index", 0},
      {"Parking_Mission_Index", 0},
      {"Elapsed_Time", 0.0f},
      {"Succedded_Park_in_Time", 0},
      {"Succedded_Park", 0},
      {"Travel_Distance", 0.0f},
      {"Unstopped_Play_count", 0},
  });

  // Seeded by Set_Car_Modifies: the stored paint index of cars 0 to 5
  // (car 3 has a body and a stripe colour).
  static constexpr auto Car_Paint_Values = std::to_array<Key_Value>({
      {"Car_Color_0", 0},      {"Car_Color_1", 0},      {"Car_Color_2", 0},
      {"Car_Color_3_Main", 0}, {"Car_Color_3_Line", 0}, {"Car_Color_4", 0},
      {"Car_Color_5", 0},
  });

  static constexpr int Lowest_Card_Level = 1;
  static constexpr int Highest_Card_Level = 5;
  // "Level_3_Card_Count" for 3.
  static std::string Card_Count_Key(int card_level);

  static void fields(platform::FieldList<Save_Manager>& f) { f.op("Set_Car_Modifies", &Save_Manager::Set_Car_Modifies); }

  // Seeding: writes every first-run value whose key is absent, then flushes.
  // Existing values are never overwritten.
  static void Set_Save_System();
  void Set_Car_Modifies();

  // Currency. No sign check: callers check affordability first.
  static void Increase_Dollar(int dollar_to_add);
  static void Decrease_Dollar(int dollar_to_remove);
  static void Increase_Diamond(int diamond_to_add);
  static void Decrease_Diamond(int diamond_to_remove);

  // Level cards: one card of card_level moves up (a win in time) or down (a
  // loss). Level 5 is never promoted and level 1 never demoted, so the five
  // counts keep their total; a level outside 1..5 moves nothing either.
  static void Increase_Current_Level_Card(int card_level);
  static void Decrease_Current_Level_Card(int card_level);
  static void Set_Selected_Level_Difficulty(int level);

  // Play statistics.
  // Adds the game time since the current scene finished loading.
  static void Get_Elapsed_Time();
  // Adds the distance truncated toward zero (12.9 adds 12, -0.5 adds 0).
  static void Get_Traveled_Distance(float this_level_distance);
  static void Increase_Succedded_Park_Count();
  static void Increase_Succedded_Park_Count_in_time();
  static void Increase_Unstopped_Play_Count();
  static void Erase_Unstopped_Play_Count();

  // a + b, held at the limits of int instead of overflowing.
  static int Saturating_Add(int a, long long b);
};
