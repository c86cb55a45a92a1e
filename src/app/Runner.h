#pragma once
// The command line, the start-up both runs share, and the headless frame
// loop of the curbside executable. The windowed loop is FrameLoop.h.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class Engine;
class PreferenceStore;
}  // namespace platform

namespace curbside::app {

struct StoreSet {
  std::string key;
  std::string type;  // int, float, string
  std::string value;
  int int_value = 0;        // the value, read and checked, for int
  float float_value = 0.0f;  // and for float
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
  std::optional<int> level_index;
  std::optional<int> lighting;
  bool overview = false;
  std::optional<std::string> script;
  std::optional<std::string> trace;
  std::optional<std::string> screenshot;
  std::optional<long long> at_frame;
  std::optional<std::string> window;
  int window_width = 1280;  // --window WxH, read
  int window_height = 720;
  bool fullscreen = false;
  std::optional<long long> bench_frames;
  bool bench_bare = false;      // --bench-frames with one trivial shader: the floor
  bool bench_fragments = false;  // --bench-frames counting fragment shader runs by pass
  std::optional<std::string> bench_quality;  // --bench-quality SCALE,TIER: automatic held there
  float bench_scale = 1.0f;  // --bench-quality, read
  int bench_tier = 2;
  bool fixed_dt_given = false;  // a windowed run then uses --fixed-dt too
  bool run_unfocused = false;   // keep game time running when the window loses focus
  std::optional<unsigned long long> monkey;  // --monkey SEED
};

// "curbside: MESSAGE" on stderr, as one line of at most 200 characters.
void print_problem(const std::string& message);

// Parses argv; on a bad argument prints one line and returns the exit code
// in `exit_code` (0 for --help).
std::optional<Options> parse_options(int argc, char** argv, int& exit_code);

// The end of every run: the final flush and the trace's close. Returns
// exit_code, or 1 when it was 0 and the flush or a write of the trace failed.
int finish_run(platform::Engine& engine, int exit_code);

// Runs the game headless; returns the process exit code.
int run_headless(const Options& options);

// Runs the game in a window (FrameLoop.cpp); returns the process exit code.
int run_windowed(const Options& options);

// Shared start-up: content folder and script. Returns an exit code when
// start-up failed.
std::optional<int> check_startup(Options& options);

// The engine's seed and launch options from the command line.
void configure_engine(const Options& options, platform::Engine& engine);

// Opens --trace as the engine's trace. Returns 2 when it cannot be written.
std::optional<int> open_trace(const Options& options, platform::Engine& engine);

// Opens the engine's save store in the save folder, applies --store-set and
// answers --print-store. Returns an exit code when the run ends here: 2
// when another game holds the save folder (--print-store alone only reads,
// and needs no lock).
std::optional<int> open_store(const Options& options, platform::PreferenceStore& store);
std::filesystem::path save_folder(const Options& options);

// The scene a run starts in: --scene, else scene-list position 0 ("" when
// there is none).
std::string first_scene(const Options& options, const platform::Engine& engine);

// Loads the first scene now. A run that starts past the loading scene (position
// 0) first seeds the save's first-run values as that scene would have, so a
// drive started straight in the driving scene finds them. Prints one line and
// returns false when the scene cannot be loaded.
bool load_first_scene(const Options& options, platform::Engine& engine);

}  // namespace curbside::app
