// The executable's command line, run as a player or a test script would.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "support/Run_Command.h"

namespace fs = std::filesystem;

namespace {

test::Command_Result run(const std::string& args) {
  return test::run_command(std::string(CURBSIDE_BINARY_DIR) + "/curbside " + args + " 2>&1");
}

class CommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(std::string(CURBSIDE_BINARY_DIR) + "/curbside")) GTEST_SKIP() << "executable not built";
    dir = fs::temp_directory_path() / ("curbside-cli-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "content" / "scenes");
    fs::create_directories(dir / "content" / "resources");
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
  EXPECT_NE(all.find(R"("async":true,"event":"scene_load")"), std::string::npos) << all;
  EXPECT_NE(all.find(R"("event":"scene_active","frame":4,"position":1,"scene":"Next")"), std::string::npos) << all;
}

TEST_F(CommandLine, StoreSetThenPrintStore) {
  auto r = run(common() + " --store-set A=int:5 --store-set B=float:2.5 --store-set C=string:x --print-store");
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("A\tint\t5\nB\tfloat\t2.5\nC\tstring\tx\n"), std::string::npos) << r.out;
  // A fresh run reads what the first one flushed.
  r = run(common() + " --print-store");
  EXPECT_NE(r.out.find("A\tint\t5\n"), std::string::npos) << r.out;
}

TEST_F(CommandLine, BadInputEndsWithOneLineAndExitCodeTwo) {
  std::ofstream(dir / "bad.script") << "1.0 fly_away now\n";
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
    EXPECT_EQ(r.code, 2) << args << "\n" << r.out;
    EXPECT_NE(r.out.find(expected), std::string::npos) << args << "\n" << r.out;
  }
}

// Values the argument parser would take, each refused with one line and
// exit code 2 before anything runs: counts past the largest, empty values,
// a frame time of NaN, a seed past 64 bits, a folder as the script, a float
// the store cannot hold, an empty or unreadable scene list with --scene.
TEST_F(CommandLine, ValuesThatCannotBeRunAreRefusedWithOneLine) {
  fs::create_directories(dir / "folder.script");
  std::ofstream(dir / "underflow.script") << "0.1 key W 1e-400\n";
  fs::create_directories(dir / "empty" / "scenes");
  std::ofstream(dir / "empty/scenes/scene_list.json") << R"({"scenes": []})";
  fs::create_directories(dir / "garbled" / "scenes");
  std::ofstream(dir / "garbled/scenes/scene_list.json") << R"({"scenes": ["Start", 5]})";
  const std::string save = " --headless --save-dir " + (dir / "save").string();
  const std::vector<std::pair<std::string, std::string>> cases = {
      {common() + " --frames 9223372036854775808", "--frames"},
      {common() + " --frames ''", "--frames"},
      {common() + " --frames 12345678901234567890", "--frames"},
      {common() + " --frames 0", "--frames"},
      {common() + " --at-frame 1e3 --screenshot x.png", "--at-frame"},
      {common() + " --fixed-dt nan", "--fixed-dt"},
      {common() + " --fixed-dt 1e400", "--fixed-dt"},
      {common() + " --seed 18446744073709551616", "--seed"},
      {common() + " --seed -1", "--seed"},
      {common() + " --level-index 99999999999", "--level-index"},
      {common() + " --lighting -1", "--lighting"},
      {common() + " --monkey ''", "--monkey"},
      {common() + " --scene ''", "--scene"},
      {"--headless --content " + (dir / "content").string() + " --save-dir ''", "--save-dir"},
      {common() + " --script " + (dir / "folder.script").string(), "cannot read script"},
      {common() + " --script " + (dir / "underflow.script").string(), "line 1"},
      {common() + " --store-set K=float:inf", "not a valid float"},
      {common() + " --store-set K=float:nan", "not a valid float"},
      {common() + " --store-set K=float:1e39", "not a valid float"},
      {common() + " --store-set K=int:2147483648", "not a valid int"},
      {"--content " + (dir / "empty").string() + save + " --scene Start", "scene list"},
      {"--content " + (dir / "garbled").string() + save + " --scene Start", "scene list"},
  };
  for (const auto& [args, expected] : cases) {
    auto r = run(args);
    EXPECT_EQ(r.code, 2) << args << "\n" << r.out;
    EXPECT_NE(r.out.find(expected), std::string::npos) << args << "\n" << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << args << "\n" << r.out;
  }
  EXPECT_FALSE(fs::exists("prefs.json")) << "an empty --save-dir wrote into the current folder";
}

// Values at the edge of what is valid are taken as they are.
TEST_F(CommandLine, EdgeValuesRunAsGiven) {
  std::ofstream(dir / "denormal.script") << "0.1 key W 1e-310\n0.2 quit\n";
  // 3.4028235e38 is the largest float's own text, though as a double it
  // lies a little above that float.
  auto r = run(common() + " --store-set K=float:1e-40 --store-set L=float:3.4028235e38 --store-set M=float:-3.4e38" +
               " --print-store");
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("K\tfloat\t1e-40\nL\tfloat\t3.4028235e+38\nM\tfloat\t-3.4e+38\n"), std::string::npos)
      << r.out;
  r = run(common() + " --seed 18446744073709551615 --frames 2");
  EXPECT_EQ(r.code, 0) << r.out;
  r = run(common() + " --frames 600 --script " + (dir / "denormal.script").string());
  EXPECT_EQ(r.code, 0) << r.out;
}

// A save with a value nested far past the limit starts the game: the file is
// kept aside and the run goes on.
TEST_F(CommandLine, ADeeplyNestedSaveStartsTheGame) {
  fs::create_directories(dir / "save");
  const std::string deep = std::string(47500, '[') + std::string(47500, ']');
  std::ofstream(dir / "save" / "prefs.json") << R"({"version": )" + deep + R"(, "values": {"A": {"int": )" + deep + "}}}";
  auto r = run(common() + " --frames 5");
  EXPECT_EQ(r.code, 0) << r.out;
  bool kept = false;
  for (const auto& entry : fs::directory_iterator(dir / "save"))
    kept = kept || entry.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0;
  EXPECT_TRUE(kept);
}
