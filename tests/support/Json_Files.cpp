#include "support/Json_Files.h"

#include <fstream>

namespace test {

nlohmann::json json_from_text(const std::string& text) { return nlohmann::json::parse(text, nullptr, false); }

nlohmann::json json_from_file(const std::filesystem::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in, nullptr, false);
}

}  // namespace test
