// Animation controllers and their clips. The input is the controller
// "Fuzz/Controller", played by an animator on a small canvas: each of its
// states (the first eight) for a second of game time, in frames long and
// short, so curves are sampled onto transforms, colours, fills and active
// flags and events call operations on the object's components.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzContent.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"

namespace {

const char* const scene = R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
  {"name": "Banner", "components": [{"type": "UiRect", "size_delta": [400, 100]}, {"type": "Image"},
     {"type": "Animator", "controller": "Fuzz/Controller"}],
   "children": [
     {"name": "Face", "components": [{"type": "UiRect"}, {"type": "Image", "fill_method": 1}]},
     {"name": "Label", "components": [{"type": "UiRect"}, {"type": "Text", "text": "12"}]}]}]}]})";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::set_log_level(platform::LogLevel::off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::Content content;
  static const bool scene_written = (fuzz::write_file(content.scenes() / "Fuzz.json", scene), true);
  (void)scene_written;
  fuzz::write_file(content.resources() / "Fuzz" / "Controller.json", fuzz::as_text(data, size));

  platform::EngineConfig config;
  config.content_root = content.root();
  platform::Engine engine(config);
  engine.input().set_screen_size({2340.0f, 1080.0f});
  if (!engine.load_scene_now("Fuzz")) return 0;

  platform::SceneObject* banner = engine.scene().find_path("/Canvas/Banner");
  platform::Animator* animator = banner ? banner->get_component<platform::Animator>() : nullptr;
  if (!animator) fuzz::fail();
  // An event may remove the animator's object: reach it through a handle.
  const platform::Ref<platform::Animator> handle(animator);
  std::vector<std::string> states;
  if (animator->controller)
    for (const auto& s : animator->controller->states) states.push_back(s.name);
  states.resize(std::min<std::size_t>(states.size(), 8));
  // The default state first, as it starts, then each state by name.
  for (std::size_t i = 0; i <= states.size(); ++i) {
    if (i > 0 && handle) platform::guarded("fuzz play", [&] { handle->play(states[i - 1]); });
    for (float dt : {0.0f, 1.0f / 60.0f, 0.05f, 0.3f, 1.0f / 60.0f, 0.5f}) engine.step(dt);
  }
  return 0;
}
