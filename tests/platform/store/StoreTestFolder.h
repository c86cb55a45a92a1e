/*
 * Gives a store test its own directory on disk, with helpers to plant, read and look for files in
 * it. The directory lives from the guard's construction to its destructor, which deletes it with
 * its contents, so paths taken from it are good only while the guard lives. Both search helpers
 * share one recursive scan by name.
 */
#pragma once
// A fresh temporary folder per test, and small file helpers for the store tests.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace store_test {

namespace fs = std::filesystem;

class TestFolder {
 public:
  TestFolder() {
    std::string pattern = (fs::temp_directory_path() / "curbside-store-XXXXXX").string();
    // mkdtemp replaces the X's inside pattern itself, so the real folder name can be copied only
    // after the call.
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TestFolder() {
    std::error_code ec;
    // Missing owner rights on the folder would stop the removal, so they are added back first; the
    // error_code forms keep this destructor from throwing.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
  }
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  const fs::path& path() const { return path_; }
  fs::path prefs() const { return path_ / "prefs.json"; }

 private:
  fs::path path_;
};

inline std::string read_bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void write_bytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Files anywhere under folder whose name starts with prefix.
inline std::vector<fs::path> files_starting_with(const fs::path& folder, const std::string& prefix) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->path().filename().string().rfind(prefix, 0) == 0) out.push_back(it->path());
  }
  return out;
}

inline std::vector<fs::path> corrupt_copies(const fs::path& folder) {
  return files_starting_with(folder, "prefs.json.corrupt-");
}

inline std::vector<fs::path> temp_files(const fs::path& folder) {
  return files_starting_with(folder, "prefs.json.tmp-");
}

}  // namespace store_test
