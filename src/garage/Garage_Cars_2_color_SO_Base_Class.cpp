#include "garage/Garage_Cars_2_color_SO_Base_Class.h"

#include <string>

#include "garage/Paint_Index.h"
#include "platform/core/Fault.h"

CURBSIDE_RECORD(Garage_Cars_2_color_SO_Base_Class);

namespace {

const platform::Color& color_at(const std::vector<platform::Color>& list, int index, const char* list_name,
                                const std::string& record) {
  // With 4 colours, indexes 0 to 3 pass and 4 throws; an empty list throws for every index.
  if (index < 0 || index >= static_cast<int>(list.size()))
    throw platform::Fault("paint index " + std::to_string(index) + " outside " + list_name + " of " + record + " (" +
                          std::to_string(list.size()) + " colours)");
  return list[static_cast<std::size_t>(index)];
}

}  // namespace

const platform::Color& Garage_Cars_2_color_SO_Base_Class::Body_Color_At(int index) const {
  return color_at(Unlocked_Colors_1, index, "Unlocked_Colors_1", resource_path());
}

const platform::Color& Garage_Cars_2_color_SO_Base_Class::Line_Color_At(int index) const {
  return color_at(Unlocked_Colors_2, index, "Unlocked_Colors_2", resource_path());
}

int Garage_Cars_2_color_SO_Base_Class::Usable_Body_Index(int index) const {
  return Usable_Paint_Index(index, Unlocked_Colors_1.size(), "Unlocked_Colors_1", resource_path(), warned_body_);
}

int Garage_Cars_2_color_SO_Base_Class::Usable_Line_Index(int index) const {
  return Usable_Paint_Index(index, Unlocked_Colors_2.size(), "Unlocked_Colors_2", resource_path(), warned_line_);
}
