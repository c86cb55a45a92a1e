// Frame dispatch and scene loading for a large scene (5,000 objects with
// 10,000 components), against a bare loop of the same virtual calls.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/Scene.h"

namespace {

// Built with += : GCC 12 warns falsely (-Wrestrict) on "literal" + std::string.
std::string numbered(const char* prefix, int i) {
  std::string s = prefix;
  s += std::to_string(i);
  return s;
}

// Spinner and Counter do next to nothing in on_frame, so the time measured is mostly the cost of
// reaching them.
struct Spinner : platform::Component {
  float angle = 0.0f;
  static void fields(platform::FieldList<Spinner>& f) { f.add("angle", &Spinner::angle); }
  void on_frame() override { angle += 0.01f; }
};
struct Counter : platform::Component {
  int count = 0;
  static void fields(platform::FieldList<Counter>& f) { f.add("count", &Counter::count); }
  void on_frame() override { ++count; }
};
// These names are the "type" strings that BM_LoadSceneFile writes into its scene; change them in
// both places or the file no longer refers to these components.
CURBSIDE_COMPONENT_AS(Spinner, "BenchSpinner");
CURBSIDE_COMPONENT_AS(Counter, "BenchCounter");

// Makes 50 groups of 99 children: 50 * (1 + 99) = 5,000 objects, with two components on each
// object, so 10,000 components.
void build(platform::Scene& s) {
  for (int g = 0; g < 50; ++g) {
    auto& group = s.create_object(numbered("group", g));
    for (int i = 0; i < 99; ++i) {
      auto& o = group.add_child(numbered("o", i));
      o.add_component<Spinner>();
      o.add_component<Counter>();
    }
    group.add_component<Spinner>();
    group.add_component<Counter>();
  }
}

void BM_FrameDispatch(benchmark::State& state) {
  platform::Engine engine;
  build(engine.new_scene("Bench"));
  // One step before timing keeps work done just on the first frame out of the result.
  engine.step(1.0f / 60);
  for (auto _ : state) engine.step(1.0f / 60);
  state.counters["components"] = static_cast<double>(engine.scene().component_order().size());
}
BENCHMARK(BM_FrameDispatch)->Unit(benchmark::kMicrosecond);

// The floor: one virtual on_frame call per component, nothing else.
void BM_BareVirtualLoop(benchmark::State& state) {
  platform::Engine engine;
  build(engine.new_scene("Bench"));
  // A copy of the component list, so the timed loop walks a plain vector and makes no engine call.
  std::vector<platform::Component*> list = engine.scene().component_order();
  for (auto _ : state) {
    for (auto* c : list) c->on_frame();
    // Makes the compiler treat the components' memory as read here, so the writes of angle and
    // count cannot be dropped or merged across iterations.
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BareVirtualLoop)->Unit(benchmark::kMicrosecond);

void BM_LoadSceneFile(benchmark::State& state) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / "curbside-bench-content";
  // Existing folders are no error, and the streams below overwrite files left by an interrupted
  // run.
  fs::create_directories(root / "scenes");
  fs::create_directories(root / "resources");
  {
    // Writes the same shape of scene as build(), 50 groups of 99 children with both components.
    // The children also carry a position and an angle, so reading field values is part of the
    // load.
    nlohmann::json objects = nlohmann::json::array();
    for (int g = 0; g < 50; ++g) {
      nlohmann::json group = {{"name", numbered("group", g)}, {"children", nlohmann::json::array()}};
      for (int i = 0; i < 99; ++i)
        group["children"].push_back({{"name", numbered("o", i)},
                                     {"position", {i, 0, g}},
                                     {"components", {{{"type", "BenchSpinner"}, {"angle", 1.5}}, {{"type", "BenchCounter"}}}}});
      group["components"] = {{{"type", "BenchSpinner"}}, {{"type", "BenchCounter"}}};
      objects.push_back(group);
    }
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // on disk before the engine loads it.
    std::ofstream(root / "scenes" / "Big.json") << nlohmann::json{{"objects", objects}}.dump();
    std::ofstream(root / "scenes" / "scene_list.json") << R"({"scenes": ["Big"]})";
  }
  platform::EngineConfig config;
  config.content_root = root.string();
  platform::Engine engine(config);
  for (auto _ : state) {
    if (!engine.load_scene_now("Big")) state.SkipWithError("load failed");
  }
  fs::remove_all(root);
}
BENCHMARK(BM_LoadSceneFile)->Unit(benchmark::kMillisecond);

}  // namespace
