#pragma once
// The command line and the headless frame loop of the curbside executable.
#include <optional>
#include <string>
#include <vector>

namespace curbside::app {

struct StoreSet {
  std::string key;
  std::string type;  // int, float, string
  std::string value;
};

struct Options {
  bool headless = false;
  std::optional<long long> frames;
  std::optional<std::string> until_scene;
  std::optional<std::string> scene;
  std::optional<std::string> save_dir;
  std::string content = "";
  std::optional<unsigned long long> seed;
  double fixed_dt = 1.0 / 60.0;
  std::string controller;
  std::vector<StoreSet> store_sets;
  bool print_store = false;
  bool autopilot = false;
  std::optional<std::string> script;
  std::optional<std::string> trace;
  std::optional<std::string> screenshot;
  std::optional<long long> at_frame;
  std::optional<std::string> window;
  bool fullscreen = false;
  std::optional<long long> bench_frames;
};

// Parses argv; on a bad argument prints one line and returns the exit code
// in `exit_code` (0 for --help).
std::optional<Options> parse_options(int argc, char** argv, int& exit_code);

// Runs the game headless; returns the process exit code.
int run_headless(const Options& options);

// Shared start-up: content folder, store, trace, seed. Returns an exit code
// when start-up failed.
std::optional<int> check_startup(Options& options);

}  // namespace curbside::app
