#pragma once
// The game's own card and win scenes on a save in a fresh folder: step
// frames, tap controls as a finger does, and read the trace.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Trace.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/UiRect.h"
#include "support/Temp_Folder.h"
#include "support/Trace_Lines.h"

namespace cards_test {

class Cards_Fixture : public ::testing::Test {
 protected:
  static constexpr float dt = 1.0f / 60.0f;

  Cards_Fixture() {
    store.open(folder.path() / "save");
    engine.input().set_screen_size({2340.0f, 1080.0f});
  }
  ~Cards_Fixture() override { platform::Trace::close(); }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.step(dt);
  }
  void seconds(float s) { frames(static_cast<int>(s / dt + 0.5f)); }
  // Steps until another scene is active, at most `limit` frames.
  std::string next_scene(int limit = 600) {
    const platform::Scene* before = engine.scene_or_null();
    for (int i = 0; i < limit && engine.scene_or_null() == before; ++i) engine.step(dt);
    return engine.scene().name();
  }

  // A finger down at the control's centre and up a frame later.
  void tap(platform::SceneObject& control) {
    const platform::Vec2 at = platform::UiRect::of(control).screen_center();
    engine.input().touch_down(7, at);
    engine.step(dt);
    engine.input().touch_up(7, at);
    engine.step(dt);
  }
  platform::SceneObject& find(const std::string& path) {
    platform::SceneObject* o = engine.scene().find_path(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }

  std::filesystem::path open_trace() {
    const auto file = folder.path() / "trace.jsonl";
    platform::Trace::open(file.string());
    return file;
  }
  std::vector<nlohmann::json> events(const std::string& kind) {
    platform::Trace::close();
    return test::trace_events(folder.path() / "trace.jsonl", kind);
  }
  int saved_int(const std::string& key) const {
    platform::PreferenceStore reopened(folder.path() / "save", platform::StoreAccess::read_only);
    return reopened.get_int(key, -12345);
  }

  test::Temp_Folder folder{"curbside-cards"};
  // Asynchronous loads report 0.45, then 0.9, then activate.
  platform::Engine engine{platform::EngineConfig{CURBSIDE_SOURCE_DIR "/content", 2}};
  platform::PreferenceStore& store = engine.store();
};

}  // namespace cards_test
