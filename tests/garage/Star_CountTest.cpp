// The garage's star count: every star won over the levels, out of three per
// level of the game.
#include <gtest/gtest.h>

#include "garage/Garage_Fixture.h"
#include "platform/ui/Text.h"

using garage_test::Garage_Fixture;

using Star_CountTest = Garage_Fixture;

TEST_F(Star_CountTest, TheGarageShowsTheStarsWonOutOfThreePerLevel) {
  store.set_int(Save_Keys::Stars(1, 0), 3);
  store.set_int(Save_Keys::Stars(4, 7), 2);
  open();
  const auto& label = *engine.scene().find_path("/Main_Canvas/Stars_Panel/Stars")->get_component<platform::Text>();
  EXPECT_EQ(label.text, "5 / 150");
}
