// The input reader's pedal swap by gear type, its closeness to zero, and
// the shared inputs record with its setters.
#include <gtest/gtest.h>

#include "controls/Vexa_InputManager.h"
#include "platform/core/Engine.h"
#include "controls/Vexa_Inputs.h"

namespace {

Vexa_Inputs record(float throttle, float brake, float steer = 0.3f, float clutch = 0.4f, float handbrake = 0.6f,
                   float boost = 0.7f) {
  Vexa_Inputs in;
  in.SetInput(throttle, brake, steer, clutch, handbrake, boost);
  return in;
}

platform::VehicleInputs pedals(float gas, float brake) {
  platform::VehicleInputs b;
  b.set_input(gas, brake, -0.5f, 0.0f, 1.0f, 0.25f);
  return b;
}

}  // namespace

TEST(Vexa_InputManager, NearlyZeroIsStrictInDoublePrecision) {
  struct Case {
    double v;
    bool zero;
  };
  for (const Case c : {Case{0.0, true}, Case{0.000999, true}, Case{-0.000999, true}, Case{0.001, false},
                       Case{-0.001, false}, Case{0.0010000001, false}, Case{5.0, false}})
    EXPECT_EQ(Vexa_InputManager::Nearly_Zero(c.v), c.zero) << c.v;
}

TEST(Vexa_InputManager, PedalsActByGearType) {
  struct Case {
    const char* what;
    int gear;
    bool moving;
    float gas, brake;          // on-screen pedals
    float throttle, braking;   // the record afterwards (previous: 0.8 and 0.9)
    bool from_buttons;         // steering, handbrake, boost taken from the buttons
  };
  const Case cases[] = {
      {"P gives nothing", 1, true, 1.0f, 1.0f, 0.0f, 0.0f, false},
      {"P standing", 1, false, 1.0f, 0.0f, 0.0f, 0.0f, false},
      {"D moving", 0, true, 0.6f, 0.2f, 0.6f, 0.2f, true},
      {"D standing, brake only: kept", 0, false, 0.0f, 1.0f, 0.0f, 0.9f, true},
      {"D standing, nothing pressed: kept", 0, false, 0.0f, 0.0f, 0.0f, 0.9f, true},
      {"D standing, gas: the kept brake lets go", 0, false, 0.5f, 1.0f, 0.5f, 0.0f, true},
      {"R moving swaps", 2, true, 0.6f, 0.2f, 0.2f, 0.6f, true},
      {"R standing, brake only: kept", 2, false, 0.0f, 1.0f, 0.8f, 0.0f, true},
      {"R standing, gas: the kept throttle lets go", 2, false, 0.5f, 0.0f, 0.0f, 0.5f, true},
      {"any other gear reads as D", 7, true, 0.6f, 0.2f, 0.6f, 0.2f, true},
  };
  for (const Case& c : cases) {
    Vexa_Inputs in = record(0.8f, 0.9f);
    in.gearInput = 3;
    Vexa_InputManager::Swap_Pedals(in, pedals(c.gas, c.brake), c.gear, c.moving);
    SCOPED_TRACE(c.what);
    EXPECT_FLOAT_EQ(in.throttleInput, c.throttle);
    EXPECT_FLOAT_EQ(in.brakeInput, c.braking);
    if (c.from_buttons) {
      EXPECT_FLOAT_EQ(in.steerInput, -0.5f);
      EXPECT_FLOAT_EQ(in.handbrakeInput, 1.0f);
      EXPECT_FLOAT_EQ(in.boostInput, 0.25f);
      EXPECT_FLOAT_EQ(in.clutchInput, 0.0f);
    } else {
      EXPECT_FLOAT_EQ(in.steerInput, 0.0f);
      EXPECT_FLOAT_EQ(in.handbrakeInput, 0.0f);
      EXPECT_FLOAT_EQ(in.boostInput, 0.0f);
      EXPECT_FLOAT_EQ(in.clutchInput, 0.4f);  // P leaves the clutch alone
    }
    EXPECT_EQ(in.gearInput, 3);
  }
}

TEST(Vexa_Inputs, EachSetterWritesItsChannelsOnly) {
  struct Case {
    int arguments;
    Vexa_Inputs expected;
  };
  auto make = [](float t, float b, float s, float c, float h, float n) {
    Vexa_Inputs in;
    in.throttleInput = t;
    in.brakeInput = b;
    in.steerInput = s;
    in.clutchInput = c;
    in.handbrakeInput = h;
    in.boostInput = n;
    in.gearInput = 9;
    return in;
  };
  for (const Case& c : {Case{6, make(1, 2, 3, 4, 5, 6)}, Case{5, make(1, 2, 3, 4, 5, -1)}, Case{4, make(1, 2, 3, -1, 4, -1)},
                        Case{3, make(1, 2, 3, -1, -1, -1)}}) {
    Vexa_Inputs in = make(-1, -1, -1, -1, -1, -1);
    if (c.arguments == 6) in.SetInput(1, 2, 3, 4, 5, 6);
    if (c.arguments == 5) in.SetInput(1, 2, 3, 4, 5);
    if (c.arguments == 4) in.SetInput(1, 2, 3, 4);
    if (c.arguments == 3) in.SetInput(1, 2, 3);
    SCOPED_TRACE(std::to_string(c.arguments) + " arguments");
    EXPECT_EQ(in.throttleInput, c.expected.throttleInput);
    EXPECT_EQ(in.brakeInput, c.expected.brakeInput);
    EXPECT_EQ(in.steerInput, c.expected.steerInput);
    EXPECT_EQ(in.clutchInput, c.expected.clutchInput);
    EXPECT_EQ(in.handbrakeInput, c.expected.handbrakeInput);
    EXPECT_EQ(in.boostInput, c.expected.boostInput);
    EXPECT_EQ(in.gearInput, 9);
  }
  platform::Engine engine, other;
  EXPECT_EQ(&Vexa_Inputs::Shared(engine), &Vexa_Inputs::Shared(engine));
  EXPECT_NE(&Vexa_Inputs::Shared(engine), &Vexa_Inputs::Shared(other)) << "one record per engine";
}
