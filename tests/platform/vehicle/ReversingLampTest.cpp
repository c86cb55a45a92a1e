// A car's reversing lamp follows the car's driving direction.
#include <gtest/gtest.h>

#include "support/Track_Fixture.h"
#include "platform/render/Light.h"
#include "platform/vehicle/ReversingLamp.h"

using test::Track_Fixture;

TEST_F(Track_Fixture, AReversingLampShinesOnlyWhileItsCarBacksUp) {
  auto& car = spawn();
  drive_by_hand();
  auto& lamp = car.object().add_child("Reversing_Lamp");
  auto& light = lamp.add_component<platform::Light>();
  lamp.add_component<platform::ReversingLamp>();
  frames(1);
  EXPECT_FALSE(light.enabled()) << "a car starts forward";
  car.direction = -1;
  frames(1);
  EXPECT_TRUE(light.enabled());
  car.direction = 1;
  frames(1);
  EXPECT_FALSE(light.enabled());

  // A lamp on no car stays dark.
  auto& loose = scene.create_object("Loose_Lamp");
  auto& loose_light = loose.add_component<platform::Light>();
  loose.add_component<platform::ReversingLamp>();
  frames(1);
  EXPECT_FALSE(loose_light.enabled());
}
