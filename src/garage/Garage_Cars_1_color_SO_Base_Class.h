#pragma once
// The paint record of a one-colour car ("Showcase/SOs/Paints/Garage_Car_<n>",
// n = car index + 1, every car but car index 3): the colours the car can be
// painted in, their prices, and the colour currently on show. The stored paint
// index "Car_Color_<car index>" picks an entry of Colors. The record is shared
// through the resources cache; Current_Color is its only run-time field.
#include <set>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Registry.h"

class Garage_Cars_1_color_SO_Base_Class : public platform::Record {
 public:
  platform::Color Current_Color{1.0f, 1.0f, 1.0f, 1.0f};
  std::vector<platform::Color> Colors;
  std::vector<int> Purchase_Cost;  // one price per colour; read by no operation

  static void fields(platform::FieldList<Garage_Cars_1_color_SO_Base_Class>& f) {
    f.add("Current_Color", &Garage_Cars_1_color_SO_Base_Class::Current_Color);
    f.add("Colors", &Garage_Cars_1_color_SO_Base_Class::Colors);
    f.add("Purchase_Cost", &Garage_Cars_1_color_SO_Base_Class::Purchase_Cost);
  }

  // Colors[index]; a Fault naming the record when the index is outside the list.
  const platform::Color& Color_At(int index) const;
  // The index to paint with for a stored or passed paint index: the index
  // itself inside Colors, else 0 with one warning per index. A Fault when
  // Colors is empty.
  int Usable_Index(int index) const;

 private:
  mutable std::set<int> warned_;
};
