#include "app/Runner.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <limits>
#include <memory>
#include <sstream>

#include "app/StopSignals.h"
#include "cards/Menu_Autopilot.h"
#include "persistence/Player_Options.h"
#include "persistence/Save_Key_Type.h"
#include "persistence/Save_Manager.h"
#include "persistence/Sound_Option.h"
#include "platform/core/Engine.h"
#include "platform/core/Fault.h"
#include "platform/core/LaunchOptions.h"
#include "platform/core/Log.h"
#include "platform/core/FloatText.h"
#include "platform/core/ParseNumber.h"
#include "platform/core/Trace.h"
#include "platform/resources/Resources.h"
#include "platform/input/InputScript.h"
#include "platform/input/Monkey.h"
#include "platform/store/PreferenceStore.h"

namespace fs = std::filesystem;

namespace curbside::app {

void print_problem(const std::string& message) {
  std::fprintf(stderr, "curbside: %s\n", platform::one_line(message, platform::max_line_bytes - 10).c_str());
}

namespace {

std::optional<StoreSet> parse_store_set(const std::string& text, std::string& error) {
  const auto eq = text.find('=');
  const auto colon = eq == std::string::npos ? std::string::npos : text.find(':', eq);
  if (eq == std::string::npos || eq == 0 || colon == std::string::npos) {
    error = "--store-set expects KEY=TYPE:VALUE (TYPE int, float or string), got \"" + text + "\"";
    return std::nullopt;
  }
  StoreSet s{text.substr(0, eq), text.substr(eq + 1, colon - eq - 1), text.substr(colon + 1)};
  // The game would read a value of another type under one of its keys as
  // absent, and the next start would drop it.
  if (const auto type = Save_Key_Type(s.key); type && s.type != platform::preference_type_name(*type)) {
    error = "--store-set: the game reads " + s.key + " as " + platform::preference_type_name(*type) + ", not " + s.type;
    return std::nullopt;
  }
  if (s.type == "int") {
    const std::optional<int> v = platform::parse_whole<int>(s.value);
    if (!v) {
      error = "--store-set value \"" + s.value + "\" is not a valid int";
      return std::nullopt;
    }
    s.int_value = *v;
  } else if (s.type == "float") {
    // The store holds finite floats, read as a float is read (so the
    // largest float's own text, 3.4028235e38, is one, and so is a denormal
    // such as 1e-40).
    float v = 0.0f;
    if (!platform::float_from_text(s.value, v) || !std::isfinite(v)) {
      error = "--store-set value \"" + s.value + "\" is not a valid float (a finite number)";
      return std::nullopt;
    }
    s.float_value = v;
  } else if (s.type != "string") {
    error = "--store-set type must be int, float or string, got \"" + s.type + "\"";
    return std::nullopt;
  }
  return s;
}

// Checks of an option's text, run before CLI11 converts it (which would
// clamp 9223372036854775808 to the largest count, or read "nan" as a
// frame time). The message follows the option's name.
template <class Int>
CLI::Validator whole_number(Int least, const std::string& what) {
  return CLI::Validator(
      [least, what](std::string& text) -> std::string {
        const std::optional<Int> v = platform::parse_whole<Int>(text);
        if (!v || *v < least) return "must be " + what + ", got \"" + text + "\"";
        return "";
      },
      "");
}

CLI::Validator number_between(double least, double most) {
  return CLI::Validator(
      [least, most](std::string& text) -> std::string {
        const std::optional<double> v = platform::parse_finite(text);
        if (v && *v >= least && *v <= most) return "";
        std::ostringstream message;
        message << "must be a number from " << least << " to " << most << ", got \"" << text << "\"";
        return message.str();
      },
      "");
}

CLI::Validator not_empty() {
  return CLI::Validator(
      [](std::string& text) -> std::string { return text.empty() ? "needs a value, got an empty one" : ""; }, "");
}

std::string default_content_dir(const char* argv0) {
  // Next to the executable's source tree when run from build/, else ./content.
  std::error_code ec;
  const fs::path exe = fs::weakly_canonical(fs::path(argv0), ec);
  // Climbs one folder at a time: for /src/build/curbside it tries /src/build, then /src, and stops
  // before the root, whose parent is itself. With the error_code a folder that cannot be read
  // counts as no match instead of throwing.
  for (fs::path p = exe.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path())
    if (fs::exists(p / "content" / "scenes" / "scene_list.json", ec)) return (p / "content").string();
#ifdef CURBSIDE_DEFAULT_CONTENT
  if (fs::exists(fs::path(CURBSIDE_DEFAULT_CONTENT) / "scenes" / "scene_list.json", ec)) return CURBSIDE_DEFAULT_CONTENT;
#endif
  return "content";
}

}  // namespace

std::optional<Options> parse_options(int argc, char** argv, int& exit_code) {
  Options o;
  CLI::App app{"Curbside: park the car before the countdown runs out.", "curbside"};
  std::vector<std::string> store_sets;
  const CLI::Validator frame_count = whole_number<long long>(1, "a positive whole number of frames");
  app.add_flag("--headless", o.headless, "Run without a window, with a fixed frame time");
  app.add_option("--frames", o.frames, "Stop after N frames")->check(frame_count);
  app.add_option("--until-scene", o.until_scene, "Stop when the named scene becomes active")->check(not_empty());
  app.add_option("--scene", o.scene, "Start in this scene instead of scene position 0")->check(not_empty());
  app.add_option("--save-dir", o.save_dir, "Folder of the save file (prefs.json)")->check(not_empty());
  app.add_option("--content", o.content, "Content folder (holds scenes/ and resources/)")->check(not_empty());
  app.add_option("--seed", o.seed, "Seed of the game's random numbers")
      ->check(whole_number<unsigned long long>(0, "a whole number from 0 to 18446744073709551615"));
  app.add_option("--fixed-dt", o.fixed_dt, "Frame time of a headless frame, seconds")->check(number_between(0.001, 0.05));
  app.add_option("--controller", o.controller, "Controller type")->check(CLI::IsMember({"mobile", "keyboard", "gamepad"}));
  app.add_option("--store-set", store_sets, "KEY=int:5, KEY=float:2.5 or KEY=string:x; applied and flushed first");
  app.add_flag("--print-store", o.print_store, "Print every stored key as KEY<TAB>TYPE<TAB>VALUE and exit");
  app.add_flag("--autopilot", o.autopilot, "Play by itself: drive and park, pick cards, collect rewards");
  app.add_option("--level-index", o.level_index, "Drive this level index of the chosen difficulty instead of a random one")
      ->check(whole_number<int>(0, "a whole number, 0 or more"));
  app.add_option("--lighting", o.lighting, "Start every scene in this lighting treatment (in \"Map\": 0 day, 1 evening, 2 night)")
      ->check(whole_number<int>(0, "a whole number, 0 or more"));
  app.add_flag("--overview", o.overview, "In the driving scene, show the whole level from above (level pictures)");
  app.add_option("--script", o.script, "Scripted input file")->check(not_empty());
  app.add_option("--trace", o.trace, "Write one JSON line per game event to this file")->check(not_empty());
  app.add_option("--screenshot", o.screenshot, "Write a PNG of frame --at-frame and exit (windowed)")->check(not_empty());
  app.add_option("--at-frame", o.at_frame, "Frame of the screenshot")->check(frame_count);
  app.add_option("--window", o.window, "Window size WxH");
  app.add_flag("--fullscreen", o.fullscreen, "Start in fullscreen");
  app.add_option("--bench-frames", o.bench_frames, "Run N frames as fast as possible and print frame-time figures")
      ->check(frame_count);
  app.add_flag("--bench-bare", o.bench_bare, "With --bench-frames: draw what the game draws with one trivial shader, as a floor");
  app.add_flag("--bench-fragments", o.bench_fragments,
               "With --bench-frames: also count fragment shader runs and fragments drawn by pass (waits for the GPU after each pass)");
  app.add_option("--bench-quality", o.bench_quality,
                 "With --bench-frames: hold automatic quality at render scale SCALE (0.5-1) and tier TIER (0-2), as SCALE,TIER");
  app.add_flag("--run-unfocused", o.run_unfocused, "Keep the game running while the window is not focused");
  app.add_option("--monkey", o.monkey, "Feed seeded random touches, taps and keys every frame (a robustness test)")
      ->check(whole_number<unsigned long long>(0, "a whole number from 0 to 18446744073709551615"));
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    exit_code = app.exit(e);
    return std::nullopt;
  } catch (const CLI::ParseError& e) {
    print_problem(e.what());
    exit_code = 2;
    return std::nullopt;
  }
  o.fixed_dt_given = app.count("--fixed-dt") > 0;
  auto refuse = [&](const std::string& message) -> std::optional<Options> {
    print_problem(message);
    exit_code = 2;
    return std::nullopt;
  };
  if (o.window) {
    int w = 0, h = 0;
    char x = 0, rest = 0;
    if (std::sscanf(o.window->c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X') || w < 320 ||
        h < 180 || w > 16384 || h > 16384)
      return refuse("--window expects WIDTHxHEIGHT, at least 320x180, got \"" + *o.window + "\"");
    o.window_width = w;
    o.window_height = h;
  }
  if (o.screenshot && !o.at_frame) return refuse("--screenshot needs --at-frame N");
  if (o.at_frame && !o.screenshot) return refuse("--at-frame needs --screenshot FILE");
  if (o.bench_bare && !o.bench_frames) return refuse("--bench-bare needs --bench-frames N");
  if (o.bench_fragments && !o.bench_frames) return refuse("--bench-fragments needs --bench-frames N");
  if (o.bench_quality) {
    float scale = 0.0f;
    int tier = -1;
    char comma = 0, rest = 0;
    if (std::sscanf(o.bench_quality->c_str(), "%f%c%d%c", &scale, &comma, &tier, &rest) != 3 || comma != ',' ||
        !(scale >= 0.5f && scale <= 1.0f) || tier < 0 || tier > 2)
      return refuse("--bench-quality expects SCALE,TIER (0.5-1, 0-2), got \"" + *o.bench_quality + "\"");
    if (!o.bench_frames) return refuse("--bench-quality needs --bench-frames N");
    o.bench_scale = scale;
    o.bench_tier = tier;
  }
  if (o.headless && (o.screenshot || o.bench_frames))
    return refuse(std::string(o.screenshot ? "--screenshot" : "--bench-frames") + " needs a window; drop --headless");
  for (const auto& s : store_sets) {
    std::string error;
    auto parsed = parse_store_set(s, error);
    if (!parsed) {
      print_problem(error);
      exit_code = 2;
      return std::nullopt;
    }
    o.store_sets.push_back(*parsed);
  }
  if (o.content.empty()) o.content = default_content_dir(argv[0]);
  return o;
}

std::optional<int> check_startup(Options& o) {
  std::error_code ec;
  if (!fs::is_directory(o.content, ec) || !fs::exists(fs::path(o.content) / "scenes" / "scene_list.json", ec)) {
    print_problem("content folder \"" + o.content + "\" not found (it must hold scenes/scene_list.json)");
    return 2;
  }
  try {
    const std::vector<std::string> scenes = platform::Engine::read_scene_list(o.content);
    if (scenes.empty()) {
      print_problem("the scene list of \"" + o.content + "\" is empty");
      return 2;
    }
    // Any scene file may be started in, listed or not.
    if (o.scene) platform::file_inside(fs::path(o.content) / "scenes", *o.scene, ".json", "scene name");
  } catch (const platform::Fault& e) {
    print_problem(std::string(o.scene ? "--scene: " : "") + e.what());
    return 2;
  }
  if (o.script) {
    std::string error;
    if (!platform::InputScript::load(*o.script, error)) {
      print_problem(error);
      return 2;
    }
  }
  return std::nullopt;
}

std::optional<int> open_trace(const Options& o, platform::Engine& engine) {
  std::string error;
  if (o.trace && !engine.trace().open(*o.trace, error)) {
    print_problem("cannot write the trace file " + *o.trace + ": " + error);
    return 2;
  }
  return std::nullopt;
}

void configure_engine(const Options& o, platform::Engine& engine) {
  if (o.seed) engine.random().seed(*o.seed);
  platform::LaunchOptions& launch = engine.launch_options();
  launch.headless = o.headless;
  launch.autopilot = o.autopilot;
  launch.controller = o.controller;
  launch.level_index = o.level_index;
  launch.lighting = o.lighting;
  launch.overview = o.overview;
  launch.monkey = o.monkey;
  // Every control clicks while the sound option is on.
  Install_Ui_Sounds(engine);
  // The player's options (sensitivity, text size, reduced motion) count from each scene's start.
  Player_Options::Install(engine);
  // Outside the drive the autopilot taps the menus' controls itself.
  Menu_Autopilot::Play_Menus(engine);
}

fs::path save_folder(const Options& o) { return o.save_dir ? fs::path(*o.save_dir) : platform::default_save_dir(); }

std::optional<int> open_store(const Options& o, platform::PreferenceStore& store) {
  const fs::path save_dir = save_folder(o);
  store.set_schema(Save_Key_Type);
  // Printing what is saved writes nothing, so it needs no lock: it may look
  // at the save of a game that is running.
  const bool look_only = o.print_store && o.store_sets.empty();
  if (store.open(save_dir, look_only ? platform::StoreAccess::read_only : platform::StoreAccess::exclusive) ==
      platform::StoreOpen::in_use) {
    print_problem("another Curbside is using " + save_dir.string());
    return 2;
  }
  if (!o.store_sets.empty()) {
    for (const auto& s : o.store_sets) {
      if (s.type == "int") store.set_int(s.key, s.int_value);
      else if (s.type == "float") store.set_float(s.key, s.float_value);
      else store.set_string(s.key, s.value);
    }
    if (!store.flush()) {
      print_problem("cannot write the save file in " + save_dir.string());
      return 1;
    }
  }
  if (o.print_store) {
    for (const auto& line : store.print_lines()) std::cout << line << '\n';
    return 0;
  }
  return std::nullopt;
}

std::string first_scene(const Options& o, const platform::Engine& engine) {
  if (o.scene) return *o.scene;
  return engine.scene_list().empty() ? "" : engine.scene_list().front();
}

bool load_first_scene(const Options& o, platform::Engine& engine) {
  if (engine.scene_list().empty()) {
    print_problem("the scene list is empty");
    return false;
  }
  const std::string first = first_scene(o, engine);
  if (first != engine.scene_list().front()) Save_Manager::Set_Save_System(engine);
  if (!engine.load_scene_now(first)) {
    print_problem("cannot load scene \"" + first + "\"");
    return false;
  }
  return true;
}

int finish_run(platform::Engine& engine, int exit_code) {
  platform::PreferenceStore& store = engine.store();
  if (StopSignals::stop_requested())
    platform::log_info(std::string("stopping on ") + StopSignals::signal_name() + "; saving first");
  // The final flush and a trace that could not be written are failures of
  // the run, however well it went otherwise.
  if (store.dirty() && !store.flush() && exit_code == 0) exit_code = 1;
  if (!engine.trace().close() && exit_code == 0) exit_code = 1;
  return exit_code;
}

int run_headless(const Options& o) {
  // Ctrl+C, a kill or a closed terminal ends the run cleanly, so the save is flushed.
  StopSignals::install();
  platform::EngineConfig config;
  config.content_root = o.content;
  platform::Engine engine(config);
  if (auto done = open_trace(o, engine)) return *done;
  configure_engine(o, engine);
  if (auto done = open_store(o, engine.store())) return *done;

  std::optional<platform::InputScript> script;
  if (o.script) {
    std::string error;
    script = platform::InputScript::load(*o.script, error);
    // A script that tilts the device plays on one with a tilt sensor.
    if (script && script->has_tilt()) engine.input().set_tilt_sensor(true);
  }
  std::optional<platform::Monkey> monkey;
  if (engine.launch_options().monkey) monkey.emplace(*engine.launch_options().monkey);

  engine.input().set_screen_size({2340.0f, 1080.0f});

  bool reached = false;
  engine.on_scene_activated([&](platform::Scene& s) {
    if (o.until_scene && s.name() == *o.until_scene) reached = true;
  });

  if (!load_first_scene(o, engine)) return 2;

  const float dt = static_cast<float>(o.fixed_dt);
  for (long long frame = 0;; ++frame) {
    if (o.frames && frame >= *o.frames) break;
    if (reached) break;
    if (script && !script->apply(engine.time().real_time, engine.input())) break;
    if (StopSignals::stop_requested()) break;
    if (monkey) monkey->apply(engine);
    engine.step(dt);
  }
  return finish_run(engine, 0);
}

}  // namespace curbside::app
