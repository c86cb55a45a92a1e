#pragma once
// The smaller pictures of a texture's mipmap chain, made on the CPU: each
// level half the size of the one before (rounded down, at least 1), every
// pixel the bilinear average of the larger level at the pixel's centre (a
// 2x2 box where the size halves exactly). Made here, the GL driver need not
// build and compile its own shader for the job: on a software renderer that
// is most of the time a picture takes to load.
#include <cstdint>
#include <vector>

namespace platform {

struct MipLevel {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, rows bottom-up as GL reads them
};

// Level 1 of a picture (w x h RGBA, 4 bytes a pixel); the picture must be at
// least 2 pixels wide or high.
MipLevel half_level(const std::uint8_t* rgba, int width, int height);

// Levels 1.. down to 1 x 1 (none for a 1 x 1 picture).
std::vector<MipLevel> mip_levels(const std::uint8_t* rgba, int width, int height);

// The level a picture of this many texels is read from on a screen-aligned
// quad of this many pixels, as a nearest-level filter picks it: 0 at full
// size or larger, then the level nearest to texels per pixel (one level
// serves the whole quad, so the GPU need not find it per pixel).
float mip_level_on_screen(int picture_width, int picture_height, float quad_width, float quad_height);

}  // namespace platform
