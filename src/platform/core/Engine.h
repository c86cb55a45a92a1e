#pragma once
// The engine: the current scene, the clock, device input, resources, the
// scene list and the frame loop that calls components in a fixed order, and
// the services that outlive scenes: the preference store, the random
// numbers, the launch options and the engine-wide state of the packages.
// A component reaches its engine through engine(). What is process-wide
// (the type registry, the log level) is listed in docs/ARCHITECTURE.md,
// "The engine and its services"; everything else, the trace and the faults
// logged included (Diagnostics.h), is the engine's, so two engines can run
// side by side.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

#include "platform/core/Diagnostics.h"
#include "platform/core/Input.h"
#include "platform/core/LaunchOptions.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/store/PreferenceStore.h"

namespace platform {

class Resources;

// An asynchronous scene load, as the requester sees it.
struct AsyncLoad {
  std::string scene;
  int position = -1;
  float progress = 0.0f;  // never above 0.9 before the scene activates
  bool allow_activation = true;
  bool done = false;      // the new scene is active
};

struct EngineConfig {
  std::string content_root = "content";  // holds scenes/ and resources/
  int async_load_frames = 3;             // frames an asynchronous load reports progress over
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  const EngineConfig& config() const { return config_; }
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  float time_scale() const { return time_.time_scale; }
  void set_time_scale(float s);
  Input& input() { return input_; }
  Resources& resources() { return *resources_; }
  // The save. In memory until the runner opens its file.
  PreferenceStore& store() { return store_; }
  const PreferenceStore& store() const { return store_; }
  Random& random() { return random_; }
  LaunchOptions& launch_options() { return launch_; }
  const LaunchOptions& launch_options() const { return launch_; }
  // This engine's trace and fault log. Its own work (a frame, a scene load,
  // a time scale change) makes them the ones Trace and report_fault reach.
  Diagnostics& diagnostics() { return diagnostics_; }
  TraceFile& trace() { return diagnostics_.trace; }

  // Engine-wide state of a platform package (the vehicle settings, the
  // shared input records), made on first use and kept until the engine
  // goes. T is built from the engine when it has such a constructor.
  template <class T>
  T& service();

  // The scene list: names by position, from content/scenes/scene_list.json.
  const std::vector<std::string>& scene_list() const { return scene_list_; }
  // Reads that file; a Fault when it is missing or cannot be used.
  static std::vector<std::string> read_scene_list(const std::string& content_root);
  void set_scene_list(std::vector<std::string> names) { scene_list_ = std::move(names); }
  int scene_position(const std::string& name) const;  // -1 when not listed
  // Builds a scene in code instead of reading its file (tests, tools).
  void set_scene_builder(const std::string& name, std::function<void(Scene&)> build);

  Scene& scene() const;  // Fault when none is loaded
  Scene* scene_or_null() const { return scene_.get(); }

  // Loads replace the whole scene at the end of the current frame; code
  // after the request still runs. A later request in the same frame wins.
  void load_scene(const std::string& name);
  void load_scene(int position);
  std::shared_ptr<AsyncLoad> load_scene_async(const std::string& name);
  std::shared_ptr<AsyncLoad> load_scene_async(int position);
  // Outside a frame: replaces the scene now (start-up, tests). Returns false
  // when the scene could not be built (the old one stays).
  bool load_scene_now(const std::string& name);
  // An empty, awake scene made current at once (test fixtures).
  Scene& new_scene(const std::string& name = "Test", int position = -1);
  std::optional<std::string> pending_load() const;

  // Runs one frame with the given real frame time. This is the one place
  // the order of a frame is written (docs/ARCHITECTURE.md, "One frame",
  // says what surrounds it):
  //  0. frame-start listeners: input from outside the scene, as a device's
  //     arrives between frames (the menu autopilot's fingers); then the
  //     clock advances (real_dt capped at Time::max_dt, dt = real_dt times
  //     the time scale) and the engine's trace takes the frame's clock
  //  1. on_first_frame of components that became ready since the last
  //     frame: a component's first frame comes before its first step and
  //     its first on_frame
  //  2. physics: scaled time feeds fixed steps of Time::fixed_dt; each step
  //     runs every on_physics_step, then the systems' fixed_step (the physics
  //     world steps and dispatches trigger enter / stay / exit)
  //  3. systems apply device input (pointer events to the UI): after the
  //     steps, so a finger the drive's autopilot puts down in a step is seen
  //     in this frame, and before on_frame, which then reads this frame's
  //     presses
  //  4. on_frame, in hierarchy order
  //  5. sequences: next-frame waits resume; second waits count scaled time
  //  6. systems animate (animators fire events, state behaviours run), after
  //     the frame's code and sequences
  //  7. on_after_frame: readouts see the frame's final state
  //  8. end of frame: systems' end_frame (sounds follow their sources),
  //     queued destroys, then a requested scene load replaces the scene;
  //     asynchronous loads advance. Destroys and loads wait until here so
  //     that no callback of the frame meets a half-removed object, and code
  //     after a load request still runs
  void step(float real_dt);
  bool in_frame() const { return in_frame_; }

  // Called after a new scene has become active (renderer, trace, runner).
  void on_scene_activated(std::function<void(Scene&)> f) { activation_listeners_.push_back(std::move(f)); }
  // Called at the start of every frame, before anything of the frame runs,
  // as device input arrives between frames: a virtual player (the autopilot
  // in the menus) puts its fingers down and lifts them here, at any time
  // scale, and the frame's input step sees them.
  void on_frame_start(std::function<void()> f) { frame_start_listeners_.push_back(std::move(f)); }

 private:
  void run_phase(const char* name, std::vector<Component*> ComponentOrder::*part, void (Component::*fn)());
  void run_first_frames();
  void run_physics();
  void run_sequences();
  void end_of_frame();
  bool activate(const std::string& name, int position);
  std::unique_ptr<Scene> build_scene(const std::string& name, int position);

  // First in, last out: the other members may trace or fault until they go.
  Diagnostics diagnostics_;
  EngineConfig config_;
  PreferenceStore store_;
  Random random_;
  LaunchOptions launch_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
  Time time_;
  Input input_;
  std::unique_ptr<Resources> resources_;
  std::vector<std::string> scene_list_;
  std::map<std::string, std::function<void(Scene&)>> builders_;
  std::unique_ptr<Scene> scene_;
  std::optional<std::pair<std::string, int>> pending_;
  std::shared_ptr<AsyncLoad> async_;
  std::vector<std::function<void(Scene&)>> activation_listeners_;
  std::vector<std::function<void()>> frame_start_listeners_;
  bool in_frame_ = false;
};

template <class T>
T& Engine::service() {
  std::shared_ptr<void>& slot = services_[typeid(T)];
  if (!slot) {
    if constexpr (std::is_constructible_v<T, Engine&>) slot = std::make_shared<T>(*this);
    else slot = std::make_shared<T>();
  }
  return *static_cast<T*>(slot.get());
}

}  // namespace platform
