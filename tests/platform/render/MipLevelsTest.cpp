// Mipmap levels made on the CPU: sizes down to 1 x 1 and the filter of each
// pixel, as the software GL's own generateMipmap computes them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/MipLevels.h"

using namespace platform;

namespace {

// A picture of grey pixels (r = g = b = a = value), row by row.
std::vector<std::uint8_t> grey(const std::vector<int>& values) {
  std::vector<std::uint8_t> out;
  for (int v : values)
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(v));
  return out;
}

}  // namespace

TEST(MipLevels, HalveDownToOnePixelRoundingDown) {
  struct Case {
    int w, h;
    std::vector<std::pair<int, int>> sizes;
  };
  for (const Case& c : {Case{1, 1, {}}, Case{2, 2, {{1, 1}}}, Case{5, 3, {{2, 1}, {1, 1}}},
                        Case{1, 4, {{1, 2}, {1, 1}}}, Case{330, 164, {{165, 82}, {82, 41}, {41, 20}, {20, 10},
                                                                      {10, 5}, {5, 2}, {2, 1}, {1, 1}}}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const std::vector<std::uint8_t> picture(static_cast<std::size_t>(c.w * c.h * 4), 200);
    const std::vector<MipLevel> levels = mip_levels(picture.data(), c.w, c.h);
    ASSERT_EQ(levels.size(), c.sizes.size());
    for (std::size_t i = 0; i < levels.size(); ++i) {
      EXPECT_EQ(levels[i].width, c.sizes[i].first);
      EXPECT_EQ(levels[i].height, c.sizes[i].second);
      ASSERT_EQ(levels[i].rgba.size(), static_cast<std::size_t>(c.sizes[i].first * c.sizes[i].second * 4));
      // A plain picture stays plain at every level.
      for (std::uint8_t v : levels[i].rgba) ASSERT_EQ(v, 200);
    }
  }
}

TEST(MipLevels, EachPixelIsTheBilinearSampleAtItsCentre) {
  struct Case {
    const char* what;
    int w, h;
    std::vector<int> pixels;
    std::vector<int> want;
  };
  for (const Case& c : {
           // Across, then down, each step rounded to the nearest: 128, then
           // halfway to 255 is 192 (the exact mean would be 191).
           Case{"2x2 box", 2, 2, {0, 255, 255, 255}, {192}},
           Case{"2x2 of one", 2, 2, {10, 20, 30, 40}, {25}},
           // An odd width: the centre falls on the middle pixel exactly.
           Case{"3 wide", 3, 1, {10, 90, 250}, {90}},
           // 5 -> 2: the centres at 0.75 and 3.25 pixels weigh the
           // neighbours 1/4 : 3/4 and 3/4 : 1/4.
           Case{"5 wide", 5, 1, {0, 100, 7, 200, 0}, {75, 150}},
       }) {
    SCOPED_TRACE(c.what);
    const std::vector<std::uint8_t> picture = grey(c.pixels);
    const MipLevel level = half_level(picture.data(), c.w, c.h);
    ASSERT_EQ(level.rgba.size(), c.want.size() * 4);
    for (std::size_t i = 0; i < c.want.size(); ++i)
      for (int k = 0; k < 4; ++k) EXPECT_EQ(level.rgba[i * 4 + static_cast<std::size_t>(k)], c.want[i]) << "pixel " << i;
  }
}

TEST(MipLevels, ChannelsAreFilteredApart) {
  const std::vector<std::uint8_t> picture = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 0, 0, 0, 0, 0};
  const MipLevel level = half_level(picture.data(), 2, 2);
  EXPECT_EQ(level.rgba, (std::vector<std::uint8_t>{64, 64, 64, 128}));
}

TEST(MipLevels, AQuadOnScreenReadsTheLevelNearestItsTexelsPerPixel) {
  const struct {
    int w, h;
    float qw, qh, level;
  } cases[] = {
      {256, 256, 256, 256, 0},  {256, 256, 512, 512, 0},  // full size, and larger
      {256, 256, 200, 200, 0},                          // 1.28 texels a pixel: level 0 is nearer
      {256, 256, 128, 128, 1},  {256, 256, 100, 100, 1},  // 2, 2.56
      {256, 64, 64, 64, 2},                              // the longer way counts
      {256, 256, 0, 10, 0},     {0, 0, 10, 10, 0},       // nothing to draw
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " on " + std::to_string(c.qw));
    EXPECT_FLOAT_EQ(mip_level_on_screen(c.w, c.h, c.qw, c.qh), c.level);
  }
}
