// Cost of the animation step with many animators (a HUD and a card table
// have a few dozen), and of building a car-sized mesh from parts.
#include <benchmark/benchmark.h>

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/Mesh.h"

namespace {

// Builds one looping controller with three curves. Every curve returns at 1.0, the clip's length,
// to the values it had at 0, so the loop wraps without a jump.
std::shared_ptr<platform::AnimationController> pulse() {
  auto c = std::make_shared<platform::AnimationController>();
  auto& s = c->states.emplace_back();
  s.name = "Pulse";
  s.clip.loop = true;
  s.clip.length = 1.0f;
  for (const char* p : {"position", "rotation", "scale"}) {
    platform::AnimationCurve curve;
    curve.property = p;
    curve.keys = {{0.0f, 0, 0, 0}, {0.5f, 1, 1, 1}, {1.0f, 0, 0, 0}};
    s.clip.curves.push_back(curve);
  }
  return c;
}

void BM_AnimationStep(benchmark::State& state) {
  platform::Engine engine;
  platform::Scene& scene = engine.new_scene();
  auto controller = pulse();
  // Objects are created before the timed loop and share one controller, so a larger argument adds
  // animators and no further clips.
  for (int i = 0; i < state.range(0); ++i)
    scene.create_object("Card_" + std::to_string(i)).add_component<platform::Animator>().set_controller(controller);
  for (auto _ : state) engine.step(1.0f / 60.0f);
  // Counts one item per animator per step: 500 iterations with 100 animators report 50,000 items,
  // which makes the rates of the three sizes comparable.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimationStep)->Arg(10)->Arg(100)->Arg(1000);

void BM_BuildCarMesh(benchmark::State& state) {
  std::vector<platform::MeshPart> parts(6);
  parts[0].size = {1.8f, 0.6f, 4.2f};
  parts[1].shape = "wedge";
  parts[1].size = {1.6f, 0.5f, 1.2f};
  for (int w = 2; w < 6; ++w) {
    parts[w].shape = "cylinder";
    parts[w].size = {0.7f, 0.3f, 0.7f};
    parts[w].rotation = {0, 0, 90};
    parts[w].segments = 20;
  }
  // The parts are filled in once above, so the loop times build_mesh alone; DoNotOptimize keeps
  // its unused result from being optimised away.
  for (auto _ : state) benchmark::DoNotOptimize(platform::build_mesh(parts));
}
BENCHMARK(BM_BuildCarMesh);

}  // namespace
