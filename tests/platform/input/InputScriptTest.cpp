// Input scripts: every number is checked once, when the script is read, so a
// line that was accepted can always run.
#include "platform/input/InputScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::InputScript;

TEST(InputScript, BadNumbersFailTheReadNamingTheLine) {
  const std::vector<std::string> lines = {
      "nan key W 1",        "-1 key W 1",          "1e400 key W 1",        "0.1 key W 1e-400",
      "0.1 key W 1e400",    "0.1 key W -0.5",      "0.1 key W inf",        "0.1 press Gas nan",
      "0.1 touch_down 1.5 10 10", "0.1 touch_down -1 10 10", "0.1 touch_down 100 10 10",
      "0.1 touch_down 1e9 10 10", "0.1 touch_move 1 1e39 10", "0.1 touch_down 1 10 0x10",
      "0.1 touch_up one",   "0x1 quit",            "0.1 key W",            "0.1 fly",
  };
  for (const std::string& line : lines) {
    std::string error;
    EXPECT_FALSE(InputScript::parse("# a comment\n" + line + "\n", error)) << line;
    EXPECT_EQ(error.rfind("script line 2: ", 0), 0u) << line << ": " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

// A denormal is a number: the line runs as the smallest hold there is.
TEST(InputScript, AcceptedLinesRunWithTheirCheckedNumbers) {
  std::string error;
  auto script = InputScript::parse(
      "0.1 key W 1e-310\n0.1 touch_down 99 1170 540\n0.2 touch_move 99 -1000000 1000000\n0.3 touch_up 99\n"
      "1e-310 key_down A\n0.4 quit\n",
      error);
  ASSERT_TRUE(script) << error;
  platform::Input input;
  input.set_screen_size({2340.0f, 1080.0f});
  EXPECT_TRUE(script->apply(0.0, input));
  EXPECT_TRUE(input.key("A"));
  EXPECT_TRUE(script->apply(0.1, input));
  EXPECT_TRUE(input.key("W"));
  ASSERT_TRUE(input.touch(99));
  EXPECT_EQ(input.touch(99)->position, platform::Vec2(1170.0f, 540.0f));
  input.end_frame();
  EXPECT_TRUE(script->apply(0.2, input));
  EXPECT_FALSE(input.key("W"));
  EXPECT_EQ(input.touch(99)->position, platform::Vec2(-1e6f, 1e6f));
  input.end_frame();
  EXPECT_TRUE(script->apply(0.3, input));
  EXPECT_FALSE(script->apply(0.4, input));
}

}  // namespace
