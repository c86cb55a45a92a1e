#pragma once
// The garage's price list ("Vexa Assets/Car Cost"): what each car costs, by
// car index. A car whose CashCost is not 0 is sold for that many dollars;
// a car whose CashCost is 0 is sold for its DiamondCost in diamonds (a car
// priced 0 and 0 is offered for 0 diamonds). The first car is owned from
// the start and needs no price, but has an entry like every other car.
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/Registry.h"

class Car_Prices_SO_Base_Class : public platform::Record {
 public:
  static constexpr const char* Path = "Vexa Assets/Car Cost";

  std::vector<int> CashCost;
  std::vector<int> DiamondCost;

  static void fields(platform::FieldList<Car_Prices_SO_Base_Class>& f) {
    f.add("CashCost", &Car_Prices_SO_Base_Class::CashCost);
    f.add("DiamondCost", &Car_Prices_SO_Base_Class::DiamondCost);
  }

  struct Offer {
    bool is_diamond = false;
    int cost = 0;
  };
  // The offer for a car; a Fault naming the record when the car has no
  // entry in the list the offer is read from.
  Offer Offer_For(int car_index) const;
};
