// Rich-text tags in labels: stripped for reading, kept as styled runs.
#include <gtest/gtest.h>

#include "platform/ui/RichText.h"

using platform::Color;

TEST(UiRichText, TagsAreStrippedAndUnknownMarkupStaysText) {
  struct Case {
    const char* in;
    const char* plain;
  };
  // Only markup that parses is removed: an unknown tag or a colour with bad hex digits stays as
  // typed. A known closing tag with nothing open is dropped, and an unclosed one still styles
  // without showing.
  const Case cases[] = {
      {"<b>42</b>", "42"},
      {"<color=#ff0000>0</color>:<size=40>09</size>", "0:09"},
      {"<color=red><b>LOW</b></color>", "LOW"},
      {"a < b", "a < b"},
      {"<unknown>x</unknown>", "<unknown>x</unknown>"},
      {"<color=#zzzzzz>x", "<color=#zzzzzz>x"},
      {"</b>stray close", "stray close"},
      {"<b>unclosed", "unclosed"},
      {"<<b>x</b>", "<x"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::strip_rich_text(c.in), c.plain) << c.in;
}

TEST(UiRichText, RunsCarryColourSizeAndWeight) {
  const Color white(1.0f);
  // Four runs come out, one per change of style. The last two hex digits are alpha, 0x80 = 128 of
  // 255; the size of 150% is taken from the base of 40, giving 60.
  auto runs = platform::parse_rich_text("1<color=#ff000080>2<b>3</b></color><size=150%>4</size>", white, 40.0f);
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(runs[0].text, "1");
  EXPECT_EQ(runs[0].color, white);
  EXPECT_EQ(runs[1].text, "2");
  EXPECT_NEAR(runs[1].color.a, 128.0f / 255.0f, 1e-6f);
  EXPECT_EQ(runs[1].color.r, 1.0f);
  EXPECT_FALSE(runs[1].bold);
  EXPECT_TRUE(runs[2].bold);
  EXPECT_EQ(runs[2].color, runs[1].color);
  EXPECT_FLOAT_EQ(runs[3].size, 60.0f);
  EXPECT_EQ(runs[3].color, white);
}
