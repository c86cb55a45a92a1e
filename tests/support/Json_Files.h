#pragma once
// JSON for tests: a value from text or a file, or a discarded value when it
// is not JSON (or the file is missing). The parser is compiled once, in
// Json_Files.cpp, not in every test file that reads JSON.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace test {

nlohmann::json json_from_text(const std::string& text);
nlohmann::json json_from_file(const std::filesystem::path& file);

}  // namespace test
