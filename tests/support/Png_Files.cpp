#include "support/Png_Files.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace test {

std::optional<Picture> read_png(const std::filesystem::path& file) {
  Picture p;
  int channels = 0;
  unsigned char* data = stbi_load(file.c_str(), &p.w, &p.h, &channels, 4);
  if (!data) return std::nullopt;
  p.rgba.assign(data, data + static_cast<std::size_t>(p.w) * static_cast<std::size_t>(p.h) * 4);
  stbi_image_free(data);
  return p;
}

bool write_png(const std::filesystem::path& file, const Picture& picture) {
  return stbi_write_png(file.c_str(), picture.w, picture.h, 4, picture.rgba.data(), picture.w * 4) != 0;
}

}  // namespace test
