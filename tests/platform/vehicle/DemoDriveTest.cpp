// End to end: the Demo_Drive scene from its file, driven by its script with
// the keyboard controller type, as the headless runner plays it. The trace's
// car lines show 100 km/h, a stop and the car standing still.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "support/Track_Fixture.h"
#include "support/Trace_Lines.h"
#include "platform/core/Trace.h"
#include "platform/input/InputScript.h"

using namespace platform;

TEST(DemoDrive, TheScriptedDriveReaches100StopsAndStandsStill) {
  Engine engine(test::content_config());
  engine.launch_options().controller = "keyboard";
  const auto trace = std::filesystem::temp_directory_path() / ("curbside-demo-" + std::to_string(::getpid()) + ".jsonl");
  ASSERT_TRUE(Trace::open(trace.string()));
  ASSERT_TRUE(engine.load_scene_now("Demo_Drive"));
  std::string error;
  auto script = InputScript::load(std::string(CURBSIDE_SOURCE_DIR) + "/tests/platform/vehicle/Demo_Drive.script", error);
  ASSERT_TRUE(script) << error;
  for (int frame = 0; frame < 60 * 40; ++frame) {
    if (!script->apply(engine.time().real_time, engine.input())) break;
    engine.step(Time::fixed_dt);
  }
  Trace::close();

  const std::vector<nlohmann::json> cars = test::trace_events(trace, "car");
  const std::vector<nlohmann::json> faults = test::trace_events(trace, "fault");
  std::filesystem::remove(trace);
  EXPECT_TRUE(faults.empty()) << faults.front().dump();
  ASSERT_GE(cars.size(), 25u);
  std::size_t fast = 0;
  while (fast < cars.size() && cars[fast]["kmh"].get<float>() < 100.0f) ++fast;
  ASSERT_LT(fast, cars.size()) << "never reached 100 km/h";
  std::size_t stop = fast;
  while (stop < cars.size() && cars[stop]["kmh"].get<float>() > 0.0f) ++stop;
  ASSERT_LT(stop, cars.size()) << "never stopped";
  ASSERT_GE(cars.size() - stop, 6u) << "should stand for a while";
  const auto& at = cars[stop]["pos"];
  for (std::size_t i = stop; i < cars.size(); ++i) {
    EXPECT_EQ(cars[i]["kmh"].get<float>(), 0.0f);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(cars[i]["pos"][k].get<float>(), at[k].get<float>(), 0.01f);
  }
  EXPECT_GT(at[2].get<float>(), 200.0f);  // well up the straight
}
