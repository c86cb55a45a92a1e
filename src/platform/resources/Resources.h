#pragma once
// Content loaded by resource path ("Showcase/SOs/Paints/Garage_Car_1"): a
// file under the resources root with the extension of its kind (.json for
// records, templates and controllers, .png pictures, .wav sounds). Loaded
// resources are cached and shared; a record's run-time fields live in the
// cached copy. A path that leaves the root is refused with a Fault.
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeindex>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"

namespace platform {

class Scene;

// The file `name + extension` inside folder. A Fault when the name is empty,
// absolute or holds "..", when a symlink on the way leads out of the folder
// (the folder itself being a symlink included), and when the file does not
// exist. `noun` names what the name is in the messages ("resource path").
std::filesystem::path file_inside(const std::filesystem::path& folder, const std::string& name,
                                  const std::string& extension, const std::string& noun);

class Resources {
 public:
  explicit Resources(std::filesystem::path root);
  ~Resources();

  const std::filesystem::path& root() const { return root_; }

  // The file behind a resource path, checked to stay inside the root
  // (no absolute paths, no "..", no symlink that points out). Fault otherwise,
  // and when the file does not exist.
  std::filesystem::path file(const std::string& path, const std::string& extension) const;
  bool exists(const std::string& path, const std::string& extension) const;

  // A parsed JSON file (cached).
  const nlohmann::json& json(const std::string& path);

  // A record of class R, shared through the cache.
  template <class R>
  std::shared_ptr<R> record(const std::string& path) {
    return std::static_pointer_cast<R>(record_erased(path, typeid(R)));
  }
  std::shared_ptr<Record> record_erased(const std::string& path, std::type_index type);

  // A template: an object tree outside any scene, copied into scenes.
  const SceneObject& prototype(const std::string& path);
  SceneObject& instantiate(const std::string& path, Scene& scene, SceneObject* parent = nullptr);

  void clear_cache();

 private:
  std::filesystem::path root_;
  std::map<std::string, std::unique_ptr<const nlohmann::json>> json_cache_;
  std::map<std::string, std::shared_ptr<Record>> records_;
  std::map<std::string, std::unique_ptr<SceneObject>> prototypes_;
  std::set<std::string> building_;  // templates being built, for cycles
  std::map<std::string, std::string> refused_;  // templates that could not be built, with the fault
};

}  // namespace platform
