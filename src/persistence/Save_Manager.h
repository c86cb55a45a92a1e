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
// Most operations are class-level (static) and act on the store of the
// engine they are given. Set_Car_Modifies is called on the component that
// the garage showcase adds to its own object.
#include <array>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace platform {
class Engine;
}

// The keys of the save, one constant each: every read and write of the
// store names its key through these, so a misspelt key does not compile.
namespace Save_Keys {
inline constexpr const char* Dollar_Count = "Dollar_Count";
inline constexpr const char* Diamond_Count = "Diamond_Count";
inline constexpr const char* Selected_Car_Index = "Selected_Car_Index";
inline constexpr const char* Level_Index = "Level_Index";
inline constexpr const char* Selected_Level_Difficulty = "Selected_Level_Difficulty";
inline constexpr const char* Is_Traffic_Exist = "Is_Traffic_Exist";
inline constexpr const char* Is_Blocks_Exist = "Is_Blocks_Exist";
inline constexpr const char* is_Volume_On = "is_Volume_On";
inline constexpr const char* is_Music_On = "is_Music_On";
inline constexpr const char* Controller_Left = "Controller_Left";
inline constexpr const char* controller_wheel = "controller_wheel";
inline constexpr const char* Time_Mission_Index = "Time_Mission_Index";
inline constexpr const char* Level_Mission_Index = "Level_Mission_Index";
inline constexpr const char* Unstopped_Play_Index = "Unstopped_Play_Index";
inline constexpr const char* Kilometer_Mission_Index = "Kilometer_Mission_Index";
inline constexpr const char* Parking_Mission_Index = "Parking_Mission_Index";
inline constexpr const char* Elapsed_Time = "Elapsed_Time";
inline constexpr const char* Succedded_Park_in_Time = "Succedded_Park_in_Time";
inline constexpr const char* Succedded_Park = "Succedded_Park";
inline constexpr const char* Travel_Distance = "Travel_Distance";
inline constexpr const char* Unstopped_Play_count = "Unstopped_Play_count";
inline constexpr const char* Car_Color_3_Main = "Car_Color_3_Main";
inline constexpr const char* Car_Color_3_Line = "Car_Color_3_Line";
// The driving scene's graphics quality: -1 automatic, 0 low, 1 medium, 2 high.
// No first-run value: until the player picks one it reads as automatic.
inline constexpr const char* Graphics_Quality = "Graphics_Quality";
// The player's options beside the control layout (Player_Options.h). None
// has a first-run value: absent, each reads as the game played before it.
// 1 = steering by tilting the device (the fifth control layout); 0 or
// absent = the layout of "controller_wheel" and "Controller_Left".
inline constexpr const char* Controller_Tilt = "Controller_Tilt";
// Float, 0.5 to 2: how sharply the car answers the steering; absent = 1.
inline constexpr const char* Steering_Sensitivity = "Steering_Sensitivity";
// 0 = no vibration; 1 or absent = a short one on a hit, a green parking
// place, a win and a gear change.
inline constexpr const char* Haptics_On = "Haptics_On";
// 1 = the blue and orange palette in place of red and green cues.
inline constexpr const char* Colour_Assist = "Colour_Assist";
// 0 normal, 1 large, 2 largest text (x1, x1.25, x1.5).
inline constexpr const char* Text_Size = "Text_Size";
// 1 = no card spin, no pop or pulse of panels and titles.
inline constexpr const char* Reduced_Motion = "Reduced_Motion";
// Whether the drive shows the ghost of the level's best drive: 1 on, 0 off.
// No first-run value: absent reads as on.
inline constexpr const char* Ghost_On = "Ghost_On";
// Presence flags: only tested for presence, always written as 1.
inline constexpr const char* is_Tutorial_played_new = "is_Tutorial_played_new";
inline constexpr const char* tutorialfinished = "tutorialfinished";

// Ownership of the eight garage cars, by car index: 1 when owned.
inline constexpr std::array<const char*, 8> Car_Owned_Keys{"Car_1", "Car_2", "Car_3", "Car_4",
                                                          "Car_5", "Car_6", "Car_7", "Car_8"};
// Level cards held, by difficulty level - 1.
inline constexpr std::array<const char*, 5> Card_Count_Keys{"Level_1_Card_Count", "Level_2_Card_Count",
                                                           "Level_3_Card_Count", "Level_4_Card_Count",
                                                           "Level_5_Card_Count"};
// Paint index of the one-colour cars the garage seeds, by car index (3 is the
// two-colour car: its keys are above).
inline constexpr std::array<const char*, 6> Car_Color_Keys{"Car_Color_0", "Car_Color_1", "Car_Color_2",
                                                          nullptr,       "Car_Color_4", "Car_Color_5"};

// The keyboard's driving actions, one string key each holding the name of
// the key bound to it ("Key_Gas" = "W"); absent = the action's default key
// (Key_Bindings.h).
inline constexpr std::array<const char*, 9> Key_Binding_Keys{"Key_Gas",       "Key_Brake",     "Key_Left",
                                                             "Key_Right",     "Key_Handbrake", "Key_Gear_Up",
                                                             "Key_Gear_Down", "Key_Camera",    "Key_Pause"};

// "Car_1" for car index 0, for any car index.
std::string Car_Owned(int car_index);
// "Level_3_Card_Count" for 3.
std::string Card_Count(int card_level);
// "Car_Color_2" for car index 2: its paint index (car 3 has the two keys above).
std::string Car_Color(int car_index);
// "Lighting_Index_Map" for the scene "Map": the lighting treatment the player
// last chose there. No first-run value: until the player picks one, a scene
// opens in its authored treatment.
std::string Lighting_Index(const std::string& scene_name);
// "Best_Time_3_4": the best time of difficulty 3, level index 4, a float of
// seconds; and "Stars_3_4": the most stars won there (1..3). No first-run
// values: absent until the level is first won in time.
std::string Best_Time(int difficulty, int level_index);
std::string Stars(int difficulty, int level_index);
inline constexpr const char* Best_Time_Prefix = "Best_Time_";
inline constexpr const char* Stars_Prefix = "Stars_";
// True for a key made of the prefix and "<whole number>_<whole number>".
bool Is_Level_Key(std::string_view key, std::string_view prefix);
}  // namespace Save_Keys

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
      {Save_Keys::Dollar_Count, 100},
      {Save_Keys::Diamond_Count, 0},
      {Save_Keys::Selected_Car_Index, 0},
      {Save_Keys::Level_Index, 0},
      {Save_Keys::Car_Owned_Keys[0], 1},
      {Save_Keys::Car_Owned_Keys[1], 0},
      {Save_Keys::Car_Owned_Keys[2], 0},
      {Save_Keys::Car_Owned_Keys[3], 0},
      {Save_Keys::Car_Owned_Keys[4], 0},
      {Save_Keys::Car_Owned_Keys[5], 0},
      {Save_Keys::Car_Owned_Keys[6], 0},
      {Save_Keys::Car_Owned_Keys[7], 0},
      {Save_Keys::Card_Count_Keys[0], 5},
      {Save_Keys::Card_Count_Keys[1], 0},
      {Save_Keys::Card_Count_Keys[2], 0},
      {Save_Keys::Card_Count_Keys[3], 0},
      {Save_Keys::Card_Count_Keys[4], 0},
      {Save_Keys::Selected_Level_Difficulty, 1},
      {Save_Keys::Is_Traffic_Exist, 1},
      {Save_Keys::Is_Blocks_Exist, 1},
      {Save_Keys::is_Volume_On, 1},
      {Save_Keys::is_Music_On, 1},
      {Save_Keys::Controller_Left, 0},
      {Save_Keys::controller_wheel, 1},
      {Save_Keys::Time_Mission_Index, 0},
      {Save_Keys::Level_Mission_Index, 0},
      {Save_Keys::Unstopped_Play_Index, 0},
      {Save_Keys::Kilometer_Mission_Index, 0},
      {Save_Keys::Parking_Mission_Index, 0},
      {Save_Keys::Elapsed_Time, 0.0f},
      {Save_Keys::Succedded_Park_in_Time, 0},
      {Save_Keys::Succedded_Park, 0},
      {Save_Keys::Travel_Distance, 0.0f},
      {Save_Keys::Unstopped_Play_count, 0},
  });

  // Seeded by Set_Car_Modifies: the stored paint index of cars 0 to 5
  // (car 3 has a body and a stripe colour).
  static constexpr auto Car_Paint_Values = std::to_array<Key_Value>({
      {Save_Keys::Car_Color_Keys[0], 0}, {Save_Keys::Car_Color_Keys[1], 0},
      {Save_Keys::Car_Color_Keys[2], 0}, {Save_Keys::Car_Color_3_Main, 0},
      {Save_Keys::Car_Color_3_Line, 0},  {Save_Keys::Car_Color_Keys[4], 0},
      {Save_Keys::Car_Color_Keys[5], 0},
  });

  static constexpr int Lowest_Card_Level = 1;
  static constexpr int Highest_Card_Level = 5;

  static void fields(platform::FieldList<Save_Manager>& f) { f.op("Set_Car_Modifies", &Save_Manager::Set_Car_Modifies); }

  // Seeding: writes every first-run value whose key is absent, then flushes.
  // Existing values are never overwritten.
  static void Set_Save_System(platform::Engine& engine);
  void Set_Car_Modifies();

  // Currency. No sign check: callers check affordability first.
  static void Increase_Dollar(platform::Engine& engine, int dollar_to_add);
  static void Decrease_Dollar(platform::Engine& engine, int dollar_to_remove);
  static void Increase_Diamond(platform::Engine& engine, int diamond_to_add);
  static void Decrease_Diamond(platform::Engine& engine, int diamond_to_remove);

  // Level cards: one card of card_level moves up (a win in time) or down (a
  // loss). Level 5 is never promoted and level 1 never demoted, so the five
  // counts keep their total; a level outside 1..5, or one whose count is 0
  // (a drive the card scene did not deal), moves nothing and logs a warning.
  static void Increase_Current_Level_Card(platform::Engine& engine, int card_level);
  static void Decrease_Current_Level_Card(platform::Engine& engine, int card_level);
  static void Set_Selected_Level_Difficulty(platform::Engine& engine, int level);
  // Replaces the five counts with counts[level - 1] (a repaired hand).
  static void Set_Level_Card_Counts(platform::Engine& engine, const std::array<int, 5>& counts);

  // Play statistics.
  // Adds the game time since the current scene finished loading.
  static void Get_Elapsed_Time(platform::Engine& engine);
  // Adds the distance truncated toward zero (12.9 adds 12, -0.5 adds 0).
  static void Get_Traveled_Distance(platform::Engine& engine, float this_level_distance);
  static void Increase_Succedded_Park_Count(platform::Engine& engine);
  static void Increase_Succedded_Park_Count_in_time(platform::Engine& engine);
  static void Increase_Unstopped_Play_Count(platform::Engine& engine);
  static void Erase_Unstopped_Play_Count(platform::Engine& engine);

  // a + b, held at the limits of int instead of overflowing.
  static int Saturating_Add(int a, long long b);
};
