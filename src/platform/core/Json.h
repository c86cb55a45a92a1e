#pragma once
// Reading JSON text and files with a limit on nesting. nlohmann-json parses
// without recursion, but copying, comparing and printing a value recurse,
// and so do our builders of object trees: a hostile file of a few kilobytes
// of brackets would overflow the stack. Every JSON file the game reads goes
// through here, so no value deeper than its limit ever exists.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/FileRead.h"

namespace platform {

// Arrays and objects inside one another in a content file (scenes,
// templates, records, controllers, the scene list): room for the deepest
// object tree a scene may hold (SceneLoader::max_object_depth, two levels
// each) and its components' fields. The content written today nests 16 deep.
constexpr int content_json_depth = 256;

struct JsonError {
  std::size_t byte = 0;  // bytes read when parsing stopped, 1-based like nlohmann's
  std::string token;     // the last token read, as it stands in the text
  int id = 0;            // nlohmann's error id (101 syntax, 406 number out of range); 0 too deep
  std::string message;
};

// Parses text holding one JSON value with at most max_depth nested arrays and
// objects. On failure returns nullopt and fills error; never throws.
std::optional<nlohmann::json> parse_json(std::string_view text, int max_depth, JsonError& error);

// A content file parsed with content_json_depth, read as a file of its kind
// (read_file). Fault naming `what` (e.g. "scene file Content/scenes/Map.json")
// when it cannot be read or parsed.
nlohmann::json read_json_file(const std::filesystem::path& file, FileKind kind, const std::string& what);

}  // namespace platform
