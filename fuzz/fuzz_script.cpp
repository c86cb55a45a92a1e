// Input scripts: any text either fails to parse with a one-line message or
// gives a script every action of which runs.
#include <cstdint>
#include <string>

#include "FuzzFolder.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/input/InputScript.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::set_log_level(platform::LogLevel::off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  auto script = platform::InputScript::parse(std::string(fuzz::as_text(data, size)), error);
  if (!script) {
    if (error.empty() || error.find('\n') != std::string::npos) fuzz::fail();
    return 0;
  }
  platform::Input input;
  input.set_screen_size({2340.0f, 1080.0f});
  input.set_control_locator([](const std::string& name) -> std::optional<platform::Vec2> {
    if (name.size() % 2) return std::nullopt;
    return platform::Vec2(static_cast<float>(name.size()), 540.0f);
  });
  // Each action at its own time, then once more for what it still holds.
  for (const auto& action : script->actions()) {
    if (!script->apply(action.time, input)) return 0;
    input.end_frame();
  }
  script->apply(1e300, input);
  script->apply(1e300, input);
  return 0;
}
