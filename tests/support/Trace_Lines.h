#pragma once
// Reading a trace: the JSON lines that --trace (platform::Trace) writes, one
// object per event with "frame", "t" and "event". A line that is not a JSON
// object fails the test that reads it.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace test {

// Every line of a trace file, in order (none when the file is missing).
std::vector<nlohmann::json> trace_lines(const std::filesystem::path& file);

// The lines of one event kind ("car", "fault", "scene_load", ...), in order.
std::vector<nlohmann::json> trace_events(const std::filesystem::path& file, const std::string& event);

}  // namespace test
