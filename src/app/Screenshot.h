#pragma once
// Writes what the window's back buffer holds as a PNG (stb_image_write):
// --screenshot FILE --at-frame N, and F12 into the save folder.
#include <filesystem>
#include <string>

#include <glm/glm.hpp>

namespace curbside::app {

class Screenshot {
 public:
  // Reads the current framebuffer (size in pixels) and writes it to `file`.
  // Returns false and sets `error` when the file cannot be written.
  static bool write_png(const std::filesystem::path& file, glm::ivec2 size, std::string& error);
  // A new file name in `folder`: curbside-YYYYmmdd-HHMMSS[-n].png.
  static std::filesystem::path next_name(const std::filesystem::path& folder);
};

}  // namespace curbside::app
