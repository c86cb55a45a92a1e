#pragma once
// Builds scenes and templates from their JSON files (format: content/README.md).
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {

class Engine;
class Resources;
class Scene;
class SceneObject;

class SceneLoader {
 public:
  // A scene that is built but not yet awake. Fault when the file is missing
  // or is not JSON; a bad object or component is logged and skipped.
  static std::unique_ptr<Scene> load_scene_file(Engine& engine, const std::string& file, const std::string& name,
                                                int position);
  static void build_scene(Scene& scene, const nlohmann::json& j, const std::string& where);
  // A template's root object, outside any scene. `{"template": {object}}`.
  static std::unique_ptr<SceneObject> load_template(Resources& resources, const nlohmann::json& j,
                                                     const std::string& where);
};

}  // namespace platform
