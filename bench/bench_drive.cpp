// One frame of the real driving scene ("Map" from content/), the player car
// standing in D with the HUD, the on-screen controls, the keyboard shortcuts
// and the level's traffic: what a drive costs the logic and physics of a
// frame, without drawing it.
#include <benchmark/benchmark.h>

#include <string>

#include "persistence/Save_Manager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace {

// Frames before the timed ones: the car spawned, the lever in D, the
// countdown running. The timed frames end well before the countdown does.
constexpr int kSettleFrames = 120;
constexpr int kTimedFrames = 1500;

void BM_DrivingSceneFrame(benchmark::State& state) {
  platform::EngineConfig config;
  config.content_root = std::string(CURBSIDE_SOURCE_DIR) + "/content";
  platform::Engine engine(config);
  Save_Manager::Set_Save_System(engine);
  engine.store().set_int(Save_Keys::is_Tutorial_played_new, 1);
  engine.store().set_int(Save_Keys::Selected_Level_Difficulty, 3);
  engine.launch_options().level_index = 0;
  if (!engine.load_scene_now("Map")) {
    state.SkipWithError("the driving scene did not load");
    return;
  }
  for (int i = 0; i < kSettleFrames; ++i) engine.step(platform::Time::fixed_dt);
  for (auto _ : state) engine.step(platform::Time::fixed_dt);
  state.counters["components"] = static_cast<double>(engine.scene().component_order().size());
}
BENCHMARK(BM_DrivingSceneFrame)->Iterations(kTimedFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
