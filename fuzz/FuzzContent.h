#pragma once
// A content folder for the loader harnesses: the JSON resources of the
// game's content/ (templates, records, controllers), copied once into a
// scratch folder, and a scene list holding the scene the input becomes.
#include <filesystem>
#include <string>
#include <system_error>

#include "FuzzFolder.h"

namespace fuzz {

class Content {
 public:
  Content() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path from = fs::path(CURBSIDE_CONTENT_DIR) / "resources";
    for (auto it = fs::recursive_directory_iterator(from, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (it->path().extension() != ".json") continue;
      const fs::path to = resources() / fs::relative(it->path(), from);
      fs::create_directories(to.parent_path(), ec);
      fs::copy_file(it->path(), to, fs::copy_options::overwrite_existing, ec);
    }
    write_file(scenes() / "scene_list.json", R"({"scenes": ["Fuzz"]})");
  }

  std::string root() const { return folder_.path().string(); }
  std::filesystem::path scenes() const { return folder_.path() / "scenes"; }
  std::filesystem::path resources() const { return folder_.path() / "resources"; }

 private:
  Folder folder_;
};

}  // namespace fuzz
