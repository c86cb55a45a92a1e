#pragma once
// A fresh temporary folder per test, and small file helpers for the store tests.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/Temp_Folder.h"

namespace store_test {

namespace fs = std::filesystem;

// A fresh folder per test (test::Temp_Folder) and the save file's place in it.
class TestFolder : public test::Temp_Folder {
 public:
  TestFolder() : Temp_Folder("curbside-store") {}
  fs::path prefs() const { return path() / "prefs.json"; }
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
