#pragma once
// PNG files for tests: a screenshot the game wrote read as RGBA pixels, and
// pictures written for a test's own content.
#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <vector>

namespace test {

struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> rgba;
  // The red, green and blue of a pixel: x from the left, y from the top, as
  // an image viewer shows it.
  std::array<int, 3> at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }
};

// Nothing when the file is missing or not a PNG.
std::optional<Picture> read_png(const std::filesystem::path& file);
// False when the file cannot be written.
bool write_png(const std::filesystem::path& file, const Picture& picture);

}  // namespace test
