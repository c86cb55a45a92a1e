// Input scripts, read from a file as --script reads them (through the
// game's file reader): any bytes either fail with one short line or give a
// script every action of which runs.
#include <cstdint>
#include <filesystem>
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
  static const fuzz::Folder folder;
  const std::filesystem::path file = folder.path() / "input.script";
  fuzz::write_file(file, fuzz::as_text(data, size));
  std::string error;
  auto script = platform::InputScript::load(file.string(), error);
  if (!script) {
    // One short line: a word of the script is shown cut, however long it is.
    if (error.empty() || error.find('\n') != std::string::npos || error.size() > 300) fuzz::fail();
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
