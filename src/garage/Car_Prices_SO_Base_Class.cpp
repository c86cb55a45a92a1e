/*
 * Turns a car index into an offer by reading the dollar list first and going on to the diamond
 * list only when the dollar entry is 0.
 */
#include "garage/Car_Prices_SO_Base_Class.h"

#include <string>

#include "platform/core/Fault.h"

CURBSIDE_RECORD(Car_Prices_SO_Base_Class);

namespace {

int price_at(const std::vector<int>& list, int index, const char* list_name, const std::string& record) {
  if (index < 0 || index >= static_cast<int>(list.size()))
    throw platform::Fault("car index " + std::to_string(index) + " has no price in " + list_name + " of " + record +
                          " (" + std::to_string(list.size()) + " entries)");
  return list[static_cast<std::size_t>(index)];
}

}  // namespace

Car_Prices_SO_Base_Class::Offer Car_Prices_SO_Base_Class::Offer_For(int car_index) const {
  const int cash = price_at(CashCost, car_index, "CashCost", resource_path());
  // With CashCost {0, 500} and DiamondCost {30}, car 1 costs 500 dollars and its absent diamond
  // entry is not looked up.
  if (cash != 0) return {false, cash};
  return {true, price_at(DiamondCost, car_index, "DiamondCost", resource_path())};
}
