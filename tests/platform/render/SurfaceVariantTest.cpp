// Which parts of the surface shader a draw gets, and one program per variant.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/render/SurfaceVariant.h"

using namespace platform;

TEST(SurfaceVariant, ADrawGetsOnlyWhatWouldChangeItsPixels) {
  const struct {
    const char* what;
    const char* shader;
    float smoothness;
    bool textured, receive_shadows;
    int lamps;
    SurfaceVariant::Pass pass;
    SurfaceVariant want;
  } cases[] = {
      {"lit, shiny, shadowed, lamps, fog", "standard", 0.3f, true, true, 2, {true, 2}, {true, true, true, 2, true, 2}},
      {"matte: no highlight", "standard", 0.0f, false, true, 0, {true, 1}, {true, false, true, 0, false, 1}},
      {"a part that receives no shadow", "standard", 0.3f, false, false, 0, {true, 0}, {true, false, false, 0, true, 0}},
      {"no shadow map (a mirror, low quality)", "standard", 0.3f, false, true, 1, {false, 0}, {true, false, false, 1, true, 0}},
      {"three lamps take a loop of four", "standard", 0.0f, false, true, 3, {false, 0}, {true, false, false, 4, false, 0}},
      {"more lamps than the loop holds take eight", "standard", 0.0f, false, true, 11, {false, 0}, {true, false, false, 8, false, 0}},
      {"transparent is lit", "transparent", 0.5f, false, true, 0, {true, 0}, {true, false, true, 0, true, 0}},
      {"unlit ignores every light", "unlit", 0.9f, true, true, 5, {true, 3}, {false, true, false, 0, false, 3}},
      {"an unknown shader draws as standard", "glossy", 0.1f, false, false, 0, {false, 0}, {true, false, false, 0, true, 0}},
      {"a fog mode out of range is none", "standard", 0.0f, false, false, 0, {false, 7}, {true, false, false, 0, false, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Material m;
    m.shader = c.shader;
    m.smoothness = c.smoothness;
    const SurfaceVariant got = SurfaceVariant::of(m, c.textured, c.receive_shadows, c.lamps, c.pass);
    EXPECT_EQ(got.lit, c.want.lit);
    EXPECT_EQ(got.textured, c.want.textured);
    EXPECT_EQ(got.shadowed, c.want.shadowed);
    EXPECT_EQ(got.lamp_slots, c.want.lamp_slots);
    EXPECT_EQ(got.specular, c.want.specular);
    EXPECT_EQ(got.fog_mode, c.want.fog_mode);
  }
}

TEST(SurfaceVariant, EveryVariantHasItsOwnKeyAndItsOwnDefines) {
  std::set<int> keys;
  std::set<std::string> defines;
  for (int bits = 0; bits < 16; ++bits)
    for (int slots : {0, 1, 2, 4, 8})
      for (int fog = 0; fog < 4; ++fog) {
        const SurfaceVariant v{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, slots, (bits & 8) != 0, fog};
        EXPECT_GE(v.key(), 0);
        EXPECT_LT(v.key(), SurfaceVariant::count);
        keys.insert(v.key());
        defines.insert(v.defines());
      }
  EXPECT_EQ(keys.size(), static_cast<std::size_t>(SurfaceVariant::count));
  EXPECT_EQ(defines.size(), static_cast<std::size_t>(SurfaceVariant::count));
  const SurfaceVariant shiny{true, false, true, 2, true, 2};
  EXPECT_EQ(shiny.defines(), "#define LIT\n#define SHADOWED\n#define LAMP_SLOTS 2\n#define SPECULAR\n#define FOG_MODE 2\n");
}
