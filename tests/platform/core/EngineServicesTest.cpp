// Everything a scene reaches beyond itself belongs to its engine: the store,
// the random numbers, the launch options, the clock and the packages'
// engine-wide state. Two engines in one process keep them apart.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/vehicle/VehicleInputReader.h"
#include "platform/vehicle/VehicleSettings.h"

using platform::Engine;

namespace {

constexpr float kFrame = 1.0f / 60;

// Counts its frames into its engine's store and draws a number each frame.
struct Counter : platform::Component {
  std::vector<int> draws;
  bool waited = false;
  void on_first_frame() override { start_sequence(wait()); }
  void on_frame() override {
    auto& store = engine().store();
    store.set_int("frames", store.get_int("frames") + 1);
    draws.push_back(engine().random().range(0, 1000000));
  }
  platform::Sequence wait() {
    co_await platform::wait_seconds(0.5f);
    waited = true;
  }
};

}  // namespace

TEST(EngineServices, TwoEnginesSideBySideKeepTheirOwnStateApart) {
  Engine a, b;
  a.random().seed(42);
  b.random().seed(42);
  a.launch_options().controller = "keyboard";
  auto& ca = a.new_scene("A").create_object("Counter").add_component<Counter>();
  auto& cb = b.new_scene("B").create_object("Counter").add_component<Counter>();
  b.set_time_scale(0.0f);  // B is paused: its game time stands still

  for (int i = 0; i < 60; ++i) {
    a.step(kFrame);
    b.step(kFrame);
  }
  a.step(kFrame);  // one more frame for A only

  EXPECT_EQ(a.store().get_int("frames"), 61);
  EXPECT_EQ(b.store().get_int("frames"), 60);
  EXPECT_NE(&a.store(), &b.store());
  // The same seed gives each engine the same numbers, whatever the other draws.
  ASSERT_GE(ca.draws.size(), cb.draws.size());
  EXPECT_TRUE(std::equal(cb.draws.begin(), cb.draws.end(), ca.draws.begin()));
  // Each sequence waits on its own engine's clock.
  EXPECT_TRUE(ca.waited);
  EXPECT_FALSE(cb.waited);
  EXPECT_EQ(a.time().frame, 61u);
  EXPECT_EQ(b.time().frame, 60u);
  // Package state is per engine: the launch option reached A's settings only.
  EXPECT_EQ(platform::VehicleSettings::of(a).controller_type, platform::ControllerType::keyboard);
  EXPECT_EQ(platform::VehicleSettings::of(b).controller_type, platform::ControllerType::mobile);
  EXPECT_NE(&platform::VehicleInputReader::shared_inputs(a), &platform::VehicleInputReader::shared_inputs(b));
}

TEST(EngineServices, TheStoreStaysInMemoryUntilItsFileIsOpened) {
  Engine engine;
  EXPECT_TRUE(engine.store().file_path().empty());
  engine.store().set_int("Dollar_Count", 1);
  EXPECT_TRUE(engine.store().flush()) << "an in-memory flush succeeds and writes nothing";
}
