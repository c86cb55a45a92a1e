// The executable's command line, run as a player or a test script would.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/Run_Command.h"

namespace fs = std::filesystem;

namespace {

test::Command_Result run(const std::string& args) {
  return test::run_command(std::string(CURBSIDE_BINARY_DIR) + "/curbside " + args + " 2>&1");
}

// Gives each test its own small content folder with two scenes, and a save folder that lasts for
// that test's runs.
class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(std::string(CURBSIDE_BINARY_DIR) + "/curbside")) GTEST_SKIP() << "executable not built";
    dir = fs::temp_directory_path() / ("curbside-cli-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids can be reused, so a folder left by an earlier run is cleared first; its old save
    // data would otherwise reach the store tests.
    fs::remove_all(dir);
    fs::create_directories(dir / "content" / "scenes");
    fs::create_directories(dir / "content" / "resources");
    // Positions count from 0, so the SceneSwitch with position 1 in "Start" leads to "Next".
    std::ofstream(dir / "content/scenes/scene_list.json") << R"({"scenes": ["Start", "Next"]})";
    std::ofstream(dir / "content/scenes/Start.json")
        << R"({"objects": [{"name": "L", "components": [{"type": "SceneSwitch", "position": 1}]}]})";
    std::ofstream(dir / "content/scenes/Next.json") << R"({"objects": [{"name": "Here"}]})";
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string common() const {
    return "--headless --content " + (dir / "content").string() + " --save-dir " + (dir / "save").string();
  }
  fs::path dir;
};

}  // namespace

TEST_F(CommandLine, HeadlessRunTracesTheAsynchronousLoadAndItsActivation) {
  const auto trace = dir / "t.jsonl";
  auto r = run(common() + " --frames 120 --trace " + trace.string());
  ASSERT_EQ(r.code, 0) << r.out;
  std::ifstream in(trace);
  std::string all((std::istreambuf_iterator<char>(in)), {});
  // Compared as raw text, so the keys must stay in this order with no spaces between them. The
  // next check also fixes the frame: activation on any frame but 4 fails.
  EXPECT_NE(all.find(R"("async":true,"event":"scene_load")"), std::string::npos) << all;
  EXPECT_NE(all.find(R"("event":"scene_active","frame":4,"position":1,"scene":"Next")"), std::string::npos) << all;
}

TEST_F(CommandLine, StoreSetThenPrintStore) {
  auto r = run(common() + " --store-set A=int:5 --store-set B=float:2.5 --store-set C=string:x --print-store");
  ASSERT_EQ(r.code, 0) << r.out;
  // The three entries must follow one another directly, separated by tabs, but other output may
  // stand before or after them.
  EXPECT_NE(r.out.find("A\tint\t5\nB\tfloat\t2.5\nC\tstring\tx\n"), std::string::npos) << r.out;
  // A fresh run reads what the first one flushed.
  r = run(common() + " --print-store");
  EXPECT_NE(r.out.find("A\tint\t5\n"), std::string::npos) << r.out;
}

TEST_F(CommandLine, BadInputEndsWithOneLineAndExitCodeTwo) {
  std::ofstream(dir / "bad.script") << "1.0 fly_away now\n";
  // Each case pairs a command line with a piece of text its message must contain. The content
  // folder case leaves out common(), which would supply a valid folder.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {common() + " --frames nope", "--frames"},
      {common() + " --store-set A=int:x", "not a valid int"},
      {common() + " --store-set A=bool:1", "int, float or string"},
      {"--headless --content " + (dir / "none").string(), "content folder"},
      {common() + " --script " + (dir / "missing.script").string(), "cannot read script"},
      {common() + " --script " + (dir / "bad.script").string(), "line 1"},
      {common() + " --controller joystick", "--controller"},
  };
  for (const auto& [args, expected] : cases) {
    auto r = run(args);
    // EXPECT rather than ASSERT, so one failing case does not hide the ones after it; the
    // arguments are printed to tell which it was.
    EXPECT_EQ(r.code, 2) << args << "\n" << r.out;
    EXPECT_NE(r.out.find(expected), std::string::npos) << args << "\n" << r.out;
  }
}
