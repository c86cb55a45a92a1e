#include "platform/render/MipLevels.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace platform {

namespace {

// Where a pixel's centre of the smaller level falls in the larger one: the
// first of the two pixels it lies between and the weight of the second.
struct Tap {
  int first, second;
  int weight;  // of the second, in 256ths
};

std::vector<Tap> taps(int from, int to) {
  std::vector<Tap> out(static_cast<std::size_t>(to));
  for (int i = 0; i < to; ++i) {
    // The centre's place in the larger level, rounded to 256ths of a pixel
    // and counted from the first pixel's centre, as the driver computes it.
    const float u = (static_cast<float>(i) + 0.5f) / static_cast<float>(to);
    const int fixed = static_cast<int>(std::lround(u * static_cast<float>(from) * 256.0f)) - 128;
    const int first = fixed >> 8;
    const int weight = fixed & 255;
    out[static_cast<std::size_t>(i)] = {std::clamp(first, 0, from - 1), std::clamp(first + 1, 0, from - 1), weight};
  }
  return out;
}

// a to b by weight/256, rounded to the nearest.
int lerp(int a, int b, int weight) { return a + (((b - a) * weight + 128) >> 8); }

}  // namespace

MipLevel half_level(const std::uint8_t* rgba, int width, int height) {
  MipLevel out;
  out.width = std::max(1, width / 2);
  out.height = std::max(1, height / 2);
  out.rgba.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
  const std::vector<Tap> xs = taps(width, out.width), ys = taps(height, out.height);
  const auto pixel = [&](int x, int y) {
    return rgba + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  };
  std::uint8_t* to = out.rgba.data();
  for (const Tap& y : ys)
    for (const Tap& x : xs) {
      const std::uint8_t *a = pixel(x.first, y.first), *b = pixel(x.second, y.first), *c = pixel(x.first, y.second),
                         *d = pixel(x.second, y.second);
      for (int k = 0; k < 4; ++k) {
        const int top = lerp(a[k], b[k], x.weight), bottom = lerp(c[k], d[k], x.weight);
        *to++ = static_cast<std::uint8_t>(lerp(top, bottom, y.weight));
      }
    }
  return out;
}

std::vector<MipLevel> mip_levels(const std::uint8_t* rgba, int width, int height) {
  std::vector<MipLevel> out;
  while (width > 1 || height > 1) {
    out.push_back(half_level(out.empty() ? rgba : out.back().rgba.data(), width, height));
    width = out.back().width;
    height = out.back().height;
  }
  return out;
}

float mip_level_on_screen(int picture_width, int picture_height, float quad_width, float quad_height) {
  if (picture_width <= 0 || picture_height <= 0 || !(quad_width > 0.0f) || !(quad_height > 0.0f)) return 0.0f;
  const float texels = std::max(static_cast<float>(picture_width) / quad_width, static_cast<float>(picture_height) / quad_height);
  return texels > 1.0f ? std::floor(std::log2(texels) + 0.5f) : 0.0f;
}

}  // namespace platform
