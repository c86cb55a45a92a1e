// The executable's command line, run as a player or a test script would.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>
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

// Values the argument parser would take, each refused with one line and
// exit code 2 before anything runs: counts past the largest, empty values,
// a frame time of NaN, a seed past 64 bits, a folder as the script, a float
// the store cannot hold, an empty or unreadable scene list with --scene.
TEST_F(CommandLine, ValuesThatCannotBeRunAreRefusedWithOneLine) {
  fs::create_directories(dir / "folder.script");
  std::ofstream(dir / "long.script") << std::string(100000, 'x') << " tap A\n";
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
      {common() + " --bench-quality 0.3,1", "--bench-quality expects"},
      {common() + " --bench-quality 0.7", "--bench-quality expects"},
      {common() + " --bench-quality 0.7,1", "--bench-quality needs --bench-frames"},
      {"--headless --content " + (dir / "content").string() + " --save-dir ''", "--save-dir"},
      {common() + " --script " + (dir / "folder.script").string(), "cannot read script"},
      {common() + " --script " + (dir / "underflow.script").string(), "line 1"},
      {common() + " --store-set K=float:inf", "not a valid float"},
      {common() + " --store-set K=float:nan", "not a valid float"},
      {common() + " --store-set K=float:1e39", "not a valid float"},
      {common() + " --store-set K=int:2147483648", "not a valid int"},
      // A value the game would read as absent under one of its keys.
      {common() + " --store-set Dollar_Count=string:5000", "reads Dollar_Count as int"},
      // Not a file: it would be read until the memory ran out.
      {common() + " --script /dev/zero", "cannot read script /dev/zero: it is a character device"},
      {common() + " --script " + (dir / "long.script").string(), "line 1: \"xxxxxxxx"},
      {common() + " --scene Nope", "--scene: missing scene \"Nope.json\""},
      {"--content " + (dir / "empty").string() + save + " --scene Start", "scene list"},
      {"--content " + (dir / "garbled").string() + save + " --scene Start", "scene list"},
  };
  for (const auto& [args, expected] : cases) {
    auto r = run(args);
    EXPECT_EQ(r.code, 2) << args << "\n" << r.out;
    EXPECT_NE(r.out.find(expected), std::string::npos) << args << "\n" << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << args << "\n" << r.out;
    EXPECT_LE(r.out.size(), 201u) << args;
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

// A trace that cannot be written is said in one line, and the run fails.
TEST_F(CommandLine, ATraceThatCannotBeWrittenFailsTheRun) {
  auto r = run(common() + " --frames 30 --trace /dev/full");
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_NE(r.out.find("cannot write the trace file /dev/full: No space left on device"), std::string::npos) << r.out;
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 2) << r.out;  // and the store's first-run line
  r = run(common() + " --frames 30 --trace " + (dir / "no-folder" / "t.jsonl").string());
  EXPECT_EQ(r.code, 2) << r.out;
  EXPECT_NE(r.out.find("cannot write the trace file"), std::string::npos) << r.out;
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
}

namespace {

// The game running in the background until it is stopped, its output in a file.
struct Background_Game {
  pid_t pid = -1;
  fs::path log;

  Background_Game(const std::string& args, const fs::path& log_file) : log(log_file) {
    const std::string command = "exec " + std::string(CURBSIDE_BINARY_DIR) + "/curbside " + args + " >" +
                                log.string() + " 2>&1";
    const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    if (::posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) pid = -1;
  }
  // The exit code after the signal; -1 when it did not exit by itself.
  int stop(int signal_number) {
    ::kill(pid, signal_number);
    int status = 0;
    ::waitpid(pid, &status, 0);
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  ~Background_Game() {
    if (pid > 0) stop(SIGKILL);
  }
  std::string output() const {
    std::ifstream in(log);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }
};

bool wait_for(const std::function<bool()>& ready) {
  for (int i = 0; i < 600; ++i) {
    if (ready()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

}  // namespace

// One game at a time on a save folder: a second one, started while the
// first runs, would flush its own copy of the store over the first's. A
// look at the save needs no lock. Ctrl+C, a kill and a closed terminal stop
// the game cleanly, with the final flush.
TEST_F(CommandLine, ASecondGameOnTheSameSaveStopsAndSignalsEndTheFirstCleanly) {
  for (const int signal_number : {SIGHUP, SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal_number);
    const fs::path trace = dir / ("first-" + std::to_string(signal_number) + ".jsonl");
    Background_Game first(common() + " --trace " + trace.string(), dir / ("first-" + std::to_string(signal_number) + ".log"));
    ASSERT_GT(first.pid, 0);
    ASSERT_TRUE(wait_for([&] {
      std::ifstream in(trace);
      return std::string((std::istreambuf_iterator<char>(in)), {}).find("\"scene\":\"Next\"") != std::string::npos;
    })) << first.output();
    if (signal_number == SIGHUP) {
      auto r = run(common() + " --store-set Diamond_Count=int:999 --frames 1");
      EXPECT_EQ(r.code, 2) << r.out;
      EXPECT_EQ(r.out, "curbside: another Curbside is using " + (dir / "save").string() + "\n");
      r = run(common() + " --frames 1");
      EXPECT_EQ(r.code, 2) << r.out;
      r = run(common() + " --print-store");
      EXPECT_EQ(r.code, 0) << r.out;
    }
    EXPECT_EQ(first.stop(signal_number), 0) << first.output();
    EXPECT_NE(first.output().find("stopping on SIG"), std::string::npos) << first.output();
  }
  // The lock went with the game.
  const auto r = run(common() + " --store-set Diamond_Count=int:999 --print-store");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("Diamond_Count\tint\t999"), std::string::npos) << r.out;
}
