// The demo canvas from the game's content, headless: a script presses one
// of its two buttons by name; the trace shows the button's handler, then the
// banner clip's event.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Trace.h"
#include "platform/input/InputScript.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Image.h"
#include "support/Trace_Lines.h"

using namespace platform;

TEST(DemoCanvas, PressedButtonRunsItsHandlerThenTheClipEventFires) {
  EngineConfig config;
  config.content_root = std::string(CURBSIDE_SOURCE_DIR) + "/content";
  Engine engine(config);
  Scene& scene = engine.new_scene("Demo");
  SceneObject& canvas = engine.resources().instantiate("Demo/Animated_Canvas", scene);
  SceneObject& banner = *canvas.find_child("Banner");
  auto* animator = banner.get_component<Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_FALSE(animator->enabled());

  const auto trace_file =
      std::filesystem::temp_directory_path() / ("curbside-demo-trace-" + std::to_string(::getpid()) + ".jsonl");
  ASSERT_TRUE(Trace::open(trace_file.string()));
  std::string error;
  auto script = InputScript::parse("0.2 tap Play_Button\n", error);
  ASSERT_TRUE(script) << error;
  while (engine.time().real_time < 1.5) {
    script->apply(engine.time().real_time, engine.input());
    engine.step(1.0f / 60.0f);
  }
  Trace::close();

  const std::vector<nlohmann::json> lines = test::trace_lines(trace_file);
  std::filesystem::remove(trace_file);
  std::vector<std::string> events;
  for (const auto& l : lines)
    if (l["event"] != "fault") events.push_back(l["event"].get<std::string>());
  EXPECT_EQ(events, (std::vector<std::string>{"demo_handler", "animation_event", "demo_clip_event"}));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["button"], "Play_Button");
  EXPECT_EQ(lines[1]["function"], "Banner_Shown");
  EXPECT_EQ(lines[1]["object"], "Banner");
  EXPECT_EQ(lines[2]["how"], "full");
  // The event comes half a second of clip after the press.
  EXPECT_NEAR(lines[1]["frame"].get<double>() - lines[0]["frame"].get<double>(), 30.0, 1.5);

  // The clip drew the banner in and the last state switched the animator off.
  const auto* image = banner.get_component<Image>();
  EXPECT_FLOAT_EQ(image->color.a, 1.0f);
  EXPECT_FLOAT_EQ(image->fill_amount, 1.0f);
  EXPECT_EQ(banner.transform().local_scale(), Vec3(1.0f));
  EXPECT_FALSE(animator->enabled());
  EXPECT_EQ(animator->current_state(), "Shown");
}
