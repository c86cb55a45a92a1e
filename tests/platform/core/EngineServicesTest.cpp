// Everything a scene reaches beyond itself belongs to its engine: the store,
// the random numbers, the launch options, the clock, the packages'
// engine-wide state, the trace and the faults logged. Two engines in one
// process keep them apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/Fault.h"
#include "platform/core/Scene.h"
#include "platform/core/Trace.h"
#include "platform/vehicle/VehicleInputReader.h"
#include "platform/vehicle/VehicleSettings.h"
#include "support/Temp_Folder.h"
#include "support/Trace_Lines.h"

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

// Traces each frame under its engine's name; every third frame ends in a
// fault, and in `broken` frames in an error that is not one.
struct Tracer : platform::Component {
  std::string name;
  int broken_frame = -1;
  int frames = 0;
  void on_frame() override {
    ++frames;
    platform::Trace::emit("tick", {{"engine", name}});
    if (frames == broken_frame) throw std::logic_error("not a fault");
    if (frames % 3 == 0) throw platform::Fault("the same fault each time");
  }
};

std::vector<std::string> unexpected_in_a;
void hear_in_a(const std::string& place, const std::string&) { unexpected_in_a.push_back(place); }

}  // namespace

TEST(EngineServices, TwoEnginesSteppedInTurnWriteTwoTraces) {
  test::Temp_Folder folder;
  Engine a, b;
  ASSERT_TRUE(a.trace().open((folder.path() / "a.jsonl").string()));
  ASSERT_TRUE(b.trace().open((folder.path() / "b.jsonl").string()));
  auto& ta = a.new_scene("A").create_object("Tracer").add_component<Tracer>();
  auto& tb = b.new_scene("B").create_object("Tracer").add_component<Tracer>();
  ta.name = "a";
  tb.name = "b";
  ta.broken_frame = 4;
  a.diagnostics().unexpected = &hear_in_a;  // B keeps the test binary's handler
  unexpected_in_a.clear();

  // B runs at half A's frame rate, so each trace's clock shows whose it is.
  for (int i = 0; i < 6; ++i) {
    a.step(kFrame);
    b.step(2 * kFrame);
  }
  a.set_time_scale(0.5f);
  ASSERT_TRUE(a.trace().close());
  ASSERT_TRUE(b.trace().close());

  struct Expect {
    const char* file;
    const char* engine;
    double frame_time;
    std::size_t faults;  // every third frame, and A's unexpected error
  };
  for (const Expect& e : {Expect{"a.jsonl", "a", kFrame, 3}, Expect{"b.jsonl", "b", 2 * kFrame, 2}}) {
    SCOPED_TRACE(e.file);
    const auto ticks = test::trace_events(folder.path() / e.file, "tick");
    ASSERT_EQ(ticks.size(), 6u);
    for (std::size_t i = 0; i < ticks.size(); ++i) {
      EXPECT_EQ(ticks[i]["engine"], e.engine);
      EXPECT_EQ(ticks[i]["frame"], i + 1);
      EXPECT_NEAR(ticks[i]["t"].get<double>(), static_cast<double>(i + 1) * e.frame_time, 1e-6);
    }
    EXPECT_EQ(test::trace_events(folder.path() / e.file, "fault").size(), e.faults);
  }
  // The time scale change outside a frame went to A's trace only.
  EXPECT_EQ(test::trace_events(folder.path() / "a.jsonl", "time_scale").size(), 1u);
  EXPECT_TRUE(test::trace_events(folder.path() / "b.jsonl", "time_scale").empty());
  // Each engine logs its own faults once: B's fault is new to B although A
  // logged the same text.
  EXPECT_EQ(a.diagnostics().logged_faults.size(), 2u);
  EXPECT_EQ(b.diagnostics().logged_faults.size(), 1u);
  ASSERT_EQ(unexpected_in_a.size(), 1u) << "A's handler hears A's error, and only A's";
  EXPECT_TRUE(unexpected_in_a[0].ends_with("Tracer.on_frame")) << unexpected_in_a[0];
}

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
