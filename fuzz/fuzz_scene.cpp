// Scene files with the game's components, templates and records. The input
// is written as the scene "Fuzz" and as the resource "Fuzz/Input", then used
// three ways: loaded as a scene and run for a few frames, copied as a
// template into an empty scene and run, and read as a record of the class
// it names. Bad content must end in faults, never in a crash.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzContent.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/resources/Resources.h"

namespace {

void run_frames(platform::Engine& engine, int frames) {
  for (int i = 0; i < frames; ++i) engine.step(1.0f / 60.0f);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::set_log_level(platform::LogLevel::off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::Content content;
  const std::string_view input = fuzz::as_text(data, size);
  fuzz::write_file(content.scenes() / "Fuzz.json", input);
  fuzz::write_file(content.resources() / "Fuzz" / "Input.json", input);

  platform::EngineConfig config;
  config.content_root = content.root();
  config.async_load_frames = 1;
  platform::Engine engine(config);
  engine.input().set_screen_size({2340.0f, 1080.0f});

  if (engine.load_scene_now("Fuzz")) run_frames(engine, 3);

  platform::Scene& scene = engine.new_scene("Template");
  platform::guarded("fuzz template", [&] { engine.resources().instantiate("Fuzz/Input", scene); });
  run_frames(engine, 3);

  platform::guarded("fuzz record", [&] {
    const nlohmann::json& j = engine.resources().json("Fuzz/Input");
    const auto it = j.is_object() ? j.find("class") : j.end();
    if (it == j.end() || !it->is_string()) return;
    const platform::TypeInfo* type = platform::Registry::instance().find(it->get<std::string>());
    if (type && type->make_record) engine.resources().record_erased("Fuzz/Input", type->type);
  });
  return 0;
}
