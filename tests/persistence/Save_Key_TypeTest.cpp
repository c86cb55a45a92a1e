// The type the game reads each save key as, and what a start does with a
// stored value of another type.
#include "persistence/Save_Key_Type.h"

#include <fstream>

#include <gtest/gtest.h>

#include "Save_Fixture.h"
#include "persistence/Save_Manager.h"

namespace {

using platform::PreferenceType;

TEST(Save_Key_Type, EveryKeyOfTheSchemaHasItsTypeAndFlagsAndUnknownKeysHaveNone) {
  const std::vector<std::pair<const char*, std::optional<PreferenceType>>> cases = {
      {"Dollar_Count", PreferenceType::int_value},
      {"Level_5_Card_Count", PreferenceType::int_value},
      {"Elapsed_Time", PreferenceType::float_value},
      {"Travel_Distance", PreferenceType::float_value},
      {"Car_Color_3_Main", PreferenceType::int_value},
      {"Car_Color_0", PreferenceType::int_value},
      {"Car_Color_7", PreferenceType::int_value},
      {"Graphics_Quality", PreferenceType::int_value},
      {"Lighting_Index_Garage", PreferenceType::int_value},
      {"Controller_Tilt", PreferenceType::int_value},
      {"Steering_Sensitivity", PreferenceType::float_value},
      {"Haptics_On", PreferenceType::int_value},
      {"Colour_Assist", PreferenceType::int_value},
      {"Text_Size", PreferenceType::int_value},
      {"Reduced_Motion", PreferenceType::int_value},
      {"Key_Gas", PreferenceType::string_value},
      {"Key_Pause", PreferenceType::string_value},
      {"Ghost_On", PreferenceType::int_value},
      {"Stars_3_4", PreferenceType::int_value},
      {"Best_Time_5_9", PreferenceType::float_value},
      {"Best_Time_5", std::nullopt},
      {"Stars_3_x", std::nullopt},
      {"Stars__4", std::nullopt},
      // Presence flags are tested for presence only, whatever they hold.
      {"is_Tutorial_played_new", std::nullopt},
      {"tutorialfinished", std::nullopt},
      {"Car_Color_", std::nullopt},
      {"Car_Color_x", std::nullopt},
      {"A_Key_Of_A_Newer_Game", std::nullopt},
  };
  for (const auto& [key, type] : cases) EXPECT_EQ(Save_Key_Type(key), type) << key;
  for (const auto& v : Save_Manager::First_Run_Values)
    EXPECT_EQ(Save_Key_Type(v.key), v.is_float ? PreferenceType::float_value : PreferenceType::int_value) << v.key;
}

// A hand-edited balance of the wrong type used to read as 0 in silence and
// be overwritten at the first reward; now it is reported, and without a
// backup that holds it, the first-run seeding gives the first-run value.
TEST(Save_Key_Type, AStoredValueOfAnotherTypeReadsAsAbsentAndIsSeededAgain) {
  test::Temp_Folder folder;
  const auto save = folder.path() / "save";
  std::filesystem::create_directories(save);
  std::ofstream(save / "prefs.json") << R"({"version": 1, "values": {"Dollar_Count": {"string": "5000"}}})";
  platform::Engine engine{platform::EngineConfig{CURBSIDE_SOURCE_DIR "/content", 2}};
  engine.store().set_schema(Save_Key_Type);
  testing::internal::CaptureStderr();
  engine.store().open(save);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("\"Dollar_Count\""), std::string::npos) << log;
  EXPECT_NE(log.find("a string where the game reads an int"), std::string::npos) << log;
  EXPECT_FALSE(engine.store().has(Save_Keys::Dollar_Count));
  Save_Manager::Set_Save_System(engine);
  EXPECT_EQ(engine.store().get_int(Save_Keys::Dollar_Count), 100);
}

}  // namespace
