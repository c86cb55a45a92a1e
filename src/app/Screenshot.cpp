/*
 * Copies the framebuffer out of OpenGL, turns it the right way up, makes it opaque and saves it as
 * a PNG. The two functions share no state: next_name only picks a path, and the file appears when
 * write_png is given it.
 */
#include "app/Screenshot.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <cstring>
#include <ctime>
#include <vector>

namespace curbside::app {

bool Screenshot::write_png(const std::filesystem::path& file, glm::ivec2 size, std::string& error) {
  const std::size_t row = static_cast<std::size_t>(size.x) * 4;
  std::vector<unsigned char> pixels(row * static_cast<std::size_t>(size.y));
  // Rows must be packed tightly to fit the buffer; with an alignment of 8, a row 3 pixels wide
  // would take 16 bytes instead of 12.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL rows run bottom-up, PNG rows top-down.
  std::vector<unsigned char> flipped(pixels.size());
  for (int y = 0; y < size.y; ++y)
    std::memcpy(&flipped[static_cast<std::size_t>(y) * row], &pixels[static_cast<std::size_t>(size.y - 1 - y) * row], row);
  // The window is opaque whatever alpha the drawing left behind.
  for (std::size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
  std::error_code ec;
  // A failure here is not reported by itself; it shows up as the failed write below.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (!stbi_write_png(file.c_str(), size.x, size.y, 4, flipped.data(), static_cast<int>(row))) {
    error = "cannot write screenshot " + file.string();
    return false;
  }
  return true;
}

std::filesystem::path Screenshot::next_name(const std::filesystem::path& folder) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::filesystem::path p = folder / (std::string("curbside-") + stamp + ".png");
  // The stamp counts whole seconds, so a second picture within one gets "-2", then "-3".
  for (int n = 2; std::filesystem::exists(p); ++n)
    p = folder / (std::string("curbside-") + stamp + "-" + std::to_string(n) + ".png");
  return p;
}

}  // namespace curbside::app
