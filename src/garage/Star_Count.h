#pragma once
// The garage's star count: a text label showing every star the player has
// won over all the levels, out of the most there are to win ("37 / 150").
// The garage is where the player takes stock between drives (money, cars,
// missions), so the stars that measure how well the levels were driven sit
// with the balances there.
#include "platform/core/Component.h"
#include "platform/core/Fields.h"

class Star_Count : public platform::Component {
 public:
  int Most_Stars = 0;  // three per level, written by the garage's tool from the level files

  static void fields(platform::FieldList<Star_Count>& f) { f.add("Most_Stars", &Star_Count::Most_Stars); }

  void on_first_frame() override;
};
