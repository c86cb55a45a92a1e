#pragma once
// A fresh folder under the system's temporary folder, removed with its
// contents when the test is done.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace test {

class Temp_Folder {
 public:
  explicit Temp_Folder(const std::string& prefix = "curbside") {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~Temp_Folder() {
    std::error_code ec;
    // A test may have taken the write right away to see a save fail.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  Temp_Folder(const Temp_Folder&) = delete;
  Temp_Folder& operator=(const Temp_Folder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace test
