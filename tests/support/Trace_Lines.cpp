#include "support/Trace_Lines.h"

#include <fstream>

#include <gtest/gtest.h>

#include "support/Json_Files.h"

namespace test {

std::vector<nlohmann::json> trace_lines(const std::filesystem::path& file) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    auto j = json_from_text(line);
    if (j.is_object())
      lines.push_back(std::move(j));
    else
      ADD_FAILURE() << file << ": a trace line that is not a JSON object: " << line;
  }
  return lines;
}

std::vector<nlohmann::json> trace_events(const std::filesystem::path& file, const std::string& event) {
  std::vector<nlohmann::json> events;
  for (auto& j : trace_lines(file))
    if (j.value("event", "") == event) events.push_back(std::move(j));
  return events;
}

}  // namespace test
