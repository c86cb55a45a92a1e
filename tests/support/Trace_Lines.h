#pragma once
// Reading a trace: the JSON lines that --trace (platform::Trace) writes, one
// object per event with "frame", "t" and "event". A line that is not a JSON
// object fails the test that reads it.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace test {

// Every line of a trace file, in order (none when the file is missing).
inline std::vector<nlohmann::json> trace_lines(const std::filesystem::path& file) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_object())
      lines.push_back(std::move(j));
    else
      ADD_FAILURE() << file << ": a trace line that is not a JSON object: " << line;
  }
  return lines;
}

// The lines of one event kind ("car", "fault", "scene_load", ...), in order.
inline std::vector<nlohmann::json> trace_events(const std::filesystem::path& file, const std::string& event) {
  std::vector<nlohmann::json> events;
  for (auto& j : trace_lines(file))
    if (j.value("event", "") == event) events.push_back(std::move(j));
  return events;
}

}  // namespace test
