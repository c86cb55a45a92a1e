#pragma once
// The paint record of the two-colour car, car index 3
// ("Showcase/SOs/Paints/Garage_Car_4"): body colours and stripe colours with
// their prices, and the two colours currently on show. The stored paint
// indexes "Car_Color_3_Main" and "Car_Color_3_Line" pick an entry of
// Unlocked_Colors_1 and Unlocked_Colors_2. Shared through the resources cache;
// the two Current_Color fields are its only run-time fields.
#include <set>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Registry.h"

class Garage_Cars_2_color_SO_Base_Class : public platform::Record {
 public:
  platform::Color Current_Color_1{1.0f, 1.0f, 1.0f, 1.0f};
  platform::Color Current_Color_2{1.0f, 1.0f, 1.0f, 1.0f};
  std::vector<platform::Color> Unlocked_Colors_1;  // body ("Body" material)
  std::vector<platform::Color> Unlocked_Colors_2;  // stripe ("White Line" material)
  std::vector<int> Color_Costs_1;                  // read by no operation
  std::vector<int> Color_Costs_2;                  // read by no operation

  static void fields(platform::FieldList<Garage_Cars_2_color_SO_Base_Class>& f) {
    f.add("Current_Color_1", &Garage_Cars_2_color_SO_Base_Class::Current_Color_1);
    f.add("Current_Color_2", &Garage_Cars_2_color_SO_Base_Class::Current_Color_2);
    f.add("Unlocked_Colors_1", &Garage_Cars_2_color_SO_Base_Class::Unlocked_Colors_1);
    f.add("Unlocked_Colors_2", &Garage_Cars_2_color_SO_Base_Class::Unlocked_Colors_2);
    f.add("Color_Costs_1", &Garage_Cars_2_color_SO_Base_Class::Color_Costs_1);
    f.add("Color_Costs_2", &Garage_Cars_2_color_SO_Base_Class::Color_Costs_2);
  }

  // Unlocked_Colors_1[index] / Unlocked_Colors_2[index]; a Fault naming the
  // record when the index is outside the list.
  const platform::Color& Body_Color_At(int index) const;
  const platform::Color& Line_Color_At(int index) const;
  // The index to paint with for a stored or passed body / stripe index: the
  // index itself inside its list, else 0 with one warning per list and
  // index. A Fault when the list is empty.
  int Usable_Body_Index(int index) const;
  int Usable_Line_Index(int index) const;

 private:
  mutable std::set<int> warned_body_;
  mutable std::set<int> warned_line_;
};
