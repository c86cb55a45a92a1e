#pragma once
// What the UI layout tests share: every scene file of the content, each
// loaded and settled as a player first sees it, and what counts as a
// control (what a finger presses or drags).
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/Slider.h"

namespace test {

// The scene names of a content folder's scenes/, sorted.
inline std::vector<std::string> ui_scene_names(const std::filesystem::path& content) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(content / "scenes")) {
    const std::string name = entry.path().stem().string();
    if (entry.path().extension() == ".json" && name != "scene_list") names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Loads the scene and runs its first seconds, when the rows and cards that
// code builds are there; a scene that moves on by itself (loading, routing)
// is loaded again and measured as loaded. False when it does not load.
inline bool load_settled(platform::Engine& engine, const std::string& name) {
  if (!engine.load_scene_now(name)) return false;
  for (int frame = 0; frame < 3 * 60; ++frame) engine.step(1.0f / 60);
  return engine.scene().name() == name || engine.load_scene_now(name);
}

// An object with a pointer handler that works; a slider that cannot be
// dragged only shows a value.
inline bool is_control(const platform::SceneObject& obj) {
  for (const auto& c : obj.components()) {
    auto* handler = dynamic_cast<const platform::PointerHandler*>(c.get());
    if (!handler || !handler->enabled()) continue;
    if (auto* slider = dynamic_cast<const platform::Slider*>(handler); slider && !slider->interactable()) continue;
    return true;
  }
  return false;
}

}  // namespace test
