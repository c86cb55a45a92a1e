#pragma once
// Builds scenes and templates from their JSON files (format: content/README.md).
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace platform {

class Engine;
class Resources;
class Scene;
class SceneObject;

class SceneLoader {
 public:
  // Levels of objects inside one another, from a root object of the scene
  // or template down, templates copied in counted with their own levels.
  // A deeper tree is a Fault that refuses the whole scene or template. The
  // game's content nests 6 deep.
  static constexpr int max_object_depth = 64;
  // Objects one scene or template may expand to, every object of a copied
  // template counted as it is copied in. More is a Fault that refuses the
  // whole scene or template. The driving scene holds about 1,700.
  static constexpr int max_objects = 200000;

  // A scene that is built but not yet awake. Fault when the file is missing,
  // is not JSON, is not a JSON object, has "objects" that are not a list,
  // nests objects past max_object_depth or holds more than max_objects; a
  // bad object or component is logged and skipped.
  static std::unique_ptr<Scene> load_scene_file(Engine& engine, const std::string& file, const std::string& name,
                                                int position);
  static void build_scene(Scene& scene, const nlohmann::json& j, const std::string& where);
  // A template's root object, outside any scene. `{"template": {object}}`.
  static std::unique_ptr<SceneObject> load_template(Resources& resources, const nlohmann::json& j,
                                                     const std::string& where);
};

}  // namespace platform
