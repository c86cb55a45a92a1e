#include "persistence/Save_Key_Type.h"

#include <algorithm>
#include <cctype>

#include "persistence/Save_Manager.h"

namespace {

bool starts_with_then_digits(std::string_view key, std::string_view prefix) {
  if (!key.starts_with(prefix) || key.size() == prefix.size()) return false;
  return std::all_of(key.begin() + static_cast<std::ptrdiff_t>(prefix.size()), key.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

template <std::size_t N>
std::optional<platform::PreferenceType> type_in(const std::array<Save_Manager::Key_Value, N>& values,
                                                std::string_view key) {
  for (const auto& v : values)
    if (key == v.key) return v.is_float ? platform::PreferenceType::float_value : platform::PreferenceType::int_value;
  return std::nullopt;
}

}  // namespace

std::optional<platform::PreferenceType> Save_Key_Type(std::string_view key) {
  if (auto type = type_in(Save_Manager::First_Run_Values, key)) return type;
  if (auto type = type_in(Save_Manager::Car_Paint_Values, key)) return type;
  const bool paint = starts_with_then_digits(key, "Car_Color_");
  const bool lighting = key.starts_with("Lighting_Index_");
  if (paint || lighting || key == Save_Keys::Graphics_Quality || key == Save_Keys::Ghost_On)
    return platform::PreferenceType::int_value;
  // A level's records: "Stars_3_4" and "Best_Time_3_4".
  if (Save_Keys::Is_Level_Key(key, Save_Keys::Stars_Prefix)) return platform::PreferenceType::int_value;
  if (Save_Keys::Is_Level_Key(key, Save_Keys::Best_Time_Prefix)) return platform::PreferenceType::float_value;
  for (const char* option : {Save_Keys::Controller_Tilt, Save_Keys::Haptics_On, Save_Keys::Colour_Assist,
                             Save_Keys::Text_Size, Save_Keys::Reduced_Motion})
    if (key == option) return platform::PreferenceType::int_value;
  if (key == Save_Keys::Steering_Sensitivity) return platform::PreferenceType::float_value;
  for (const char* binding : Save_Keys::Key_Binding_Keys)
    if (key == binding) return platform::PreferenceType::string_value;
  return std::nullopt;
}
