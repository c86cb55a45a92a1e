#include "garage/Garage_Cars_1_color_SO_Base_Class.h"

#include <string>

#include "garage/Paint_Index.h"
#include "platform/core/Fault.h"

CURBSIDE_RECORD(Garage_Cars_1_color_SO_Base_Class);

const platform::Color& Garage_Cars_1_color_SO_Base_Class::Color_At(int index) const {
  if (index < 0 || index >= static_cast<int>(Colors.size()))
    throw platform::Fault("paint index " + std::to_string(index) + " outside Colors of " + resource_path() + " (" +
                          std::to_string(Colors.size()) + " colours)");
  // The reference points into Colors, so it must not be kept across a change to that list.
  return Colors[static_cast<std::size_t>(index)];
}

int Garage_Cars_1_color_SO_Base_Class::Usable_Index(int index) const {
  return Usable_Paint_Index(index, Colors.size(), "Colors", resource_path(), warned_);
}
