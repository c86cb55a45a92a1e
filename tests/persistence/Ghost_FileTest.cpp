// The ghost file: what is written reads back to the same drive within a
// centimetre and a hundredth of a degree, a pose between two is eased
// between them, and every kind of bad file is refused with its reason.
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "persistence/Ghost_File.h"
#include "support/Temp_Folder.h"

namespace {

Ghost_File a_drive() {
  Ghost_File g;
  g.difficulty = 4;
  g.level_index = 7;
  g.car_index = 2;
  g.seconds = 41.25f;
  g.start = 0.1f;
  for (int k = 0; k < 50; ++k)
    g.poses.push_back({{-150.0f + 3.1f * static_cast<float>(k), -0.08f, 120.5f}, {1.0f, 270.0f + 2.0f * static_cast<float>(k), 359.5f}});
  return g;
}

// The smallest signed difference of two angles in degrees.
float angle_gap(float a, float b) { return std::abs(std::remainder(a - b, 360.0f)); }

}  // namespace

TEST(Ghost_File, ReadsBackTheDriveItWrote) {
  test::Temp_Folder folder("curbside-ghost");
  const Ghost_File g = a_drive();
  const auto file = Ghost_File::Path(folder.path(), 4, 7);
  EXPECT_EQ(file, folder.path() / "ghosts" / "4_7.bin");
  std::string why;
  ASSERT_TRUE(g.Write(file, why)) << why;
  EXPECT_EQ(std::filesystem::file_size(file), Ghost_File::Header_Bytes + 50 * Ghost_File::Pose_Bytes);
  const auto back = Ghost_File::Read(file, 4, 7, why);
  ASSERT_TRUE(back) << why;
  EXPECT_EQ(back->car_index, 2);
  EXPECT_EQ(back->seconds, g.seconds);
  EXPECT_EQ(back->start, g.start);
  ASSERT_EQ(back->poses.size(), g.poses.size());
  for (std::size_t k = 0; k < g.poses.size(); ++k) {
    EXPECT_LT(glm::distance(back->poses[k].position, g.poses[k].position), 0.01f) << k;
    for (int a = 0; a < 3; ++a) EXPECT_LT(angle_gap(back->poses[k].euler[a], g.poses[k].euler[a]), 0.01f) << k;
  }
  // Halfway between the second and third pose; held at either end.
  const Ghost_File::Pose mid = back->At(g.start + 1.5f * Ghost_File::Interval);
  EXPECT_NEAR(mid.position.x, -150.0f + 3.1f * 1.5f, 0.01f);
  EXPECT_NEAR(angle_gap(mid.euler.y, 273.0f), 0.0f, 0.05f);
  EXPECT_EQ(back->At(-1.0f).position, back->poses.front().position);
  EXPECT_EQ(back->At(1e6f).position, back->poses.back().position);
}

TEST(Ghost_File, ABadFileIsRefusedWithItsReason) {
  const std::vector<std::uint8_t> good = a_drive().Encode();
  auto with = [&](auto change) {
    std::vector<std::uint8_t> b = good;
    change(b);
    return b;
  };
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    int difficulty, level;
    const char* reason;
  };
  const Case cases[] = {
      {"empty", {}, 4, 7, "truncated"},
      {"cut short", std::vector<std::uint8_t>(good.begin(), good.end() - 5), 4, 7, "truncated"},
      {"longer", with([](auto& b) { b.push_back(0); }), 4, 7, "wrong size"},
      {"not a ghost", with([](auto& b) { b[0] = 'P'; }), 4, 7, "not a ghost file"},
      {"newer", with([](auto& b) { b[4] = 2; }), 4, 7, "newer version"},
      {"another level", good, 4, 6, "another level (4-7)"},
      {"another difficulty", good, 3, 7, "another level (4-7)"},
      {"no poses", with([](auto& b) { b[20] = b[21] = b[22] = b[23] = 0; }), 4, 7, "holds 0 poses"},
      {"damaged", with([](auto& b) { b.back() ^= 0x40; }), 4, 7, "checksum"},
      {"no time", with([](auto& b) { b[12] = b[13] = b[14] = b[15] = 0; }), 4, 7, "no drive time"},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(Ghost_File::Decode(c.bytes, c.difficulty, c.level, why)) << c.name;
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
  }
}

TEST(Ghost_File, AFileTooBigOrNotAFileIsNotRead) {
  test::Temp_Folder folder("curbside-ghost");
  const auto file = folder.path() / "7_7.bin";
  std::ofstream(file, std::ios::binary) << std::string(Ghost_File::Max_Bytes + 1, 'x');
  std::string why;
  EXPECT_FALSE(Ghost_File::Read(file, 7, 7, why));
  EXPECT_NE(why.find("too big"), std::string::npos) << why;
  std::filesystem::create_directory(folder.path() / "8_8.bin");
  EXPECT_FALSE(Ghost_File::Read(folder.path() / "8_8.bin", 8, 8, why));
  EXPECT_EQ(why, "not a file");
  EXPECT_FALSE(Ghost_File::Read(folder.path() / "9_9.bin", 9, 9, why));
  EXPECT_EQ(why, "missing");
}
