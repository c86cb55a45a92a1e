#pragma once
// The windowed game: opens the window, runs the frame loop with real frame
// time, draws the 3D view and the canvases after every frame, plays the
// scene's sounds, and feeds device input to the engine. Game time stands
// still while the window is not focused (unless --run-unfocused). The save
// is flushed when the window loses the focus, is minimised or hidden, and
// when the system sends the game to the background. A
// --screenshot run or a --bench-frames run uses the fixed frame time of
// --fixed-dt, so what it shows or measures does not depend on the machine.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <SDL.h>
#include <glm/glm.hpp>

#include "app/Runner.h"
#include "platform/core/Input.h"
#include "platform/input/Monkey.h"
#include "platform/render/AutoQuality.h"
#include "platform/render/StaticBatch.h"

namespace platform {
class Engine;
class Scene;
}  // namespace platform

namespace curbside::app {

class Window;
class DeviceInput;
class GlRenderer;
class UiRenderer;
class AudioOutput;
class FrameFigures;
class ScriptedDevice;

class FrameLoop {
 public:
  explicit FrameLoop(const Options& options);
  ~FrameLoop();
  FrameLoop(const FrameLoop&) = delete;
  FrameLoop& operator=(const FrameLoop&) = delete;

  // Runs until the window closes, a script quits, the screenshot is written
  // or the benchmark's frames are done. Returns the process exit code.
  int run();

  // run() in three parts, for a host that calls each frame itself (the
  // browser, from requestAnimationFrame):
  // opens the window, the engine and the first scene; an exit code when
  // that fails.
  std::optional<int> start();
  // One frame; false when the run is over (then call finish()).
  bool frame();
  // Flushes the save and closes the trace; returns the exit code.
  int finish();

  platform::Engine& engine() { return *engine_; }

  // The screen's safe area (the browser's CSS safe-area insets), in pixels,
  // handed to the canvases every frame; zero unless set.
  void set_safe_insets(platform::Input::Insets insets) { safe_insets_ = insets; }
  // The page covers the game (the browser's "turn your phone" overlay):
  // game time stands still as while the window is unfocused, and fingers
  // held at that moment are let go.
  void set_covered(bool covered);

  // A GL context that was lost (the browser's webglcontextlost: a GPU
  // reset, a page in the background under memory pressure): the renderers
  // go, while every GL call is a no-op, and come back whole in the restored
  // context, made again from what the engine keeps (meshes, pictures, the
  // batched town, the font), with automatic quality where it was; the
  // caller stops and restarts the frames.
  void release_graphics();
  void restore_graphics();

 private:
  void poll_events();
  void handle_window_event(const SDL_Event& e);
  void set_focused(bool focused);
  // Flushes the save when it holds unsaved writes.
  void save_now();
  bool deterministic() const;
  // The drawable size the window will most likely have (the scene loads
  // before the window is open).
  glm::ivec2 expected_drawable_size() const;
  // The first scene, off the main thread; an exit code when the run ends
  // there.
  std::optional<int> load(glm::ivec2 screen);
  void make_graphics();
  void draw(platform::Scene* scene);
  void save_f12_screenshot();
  // A change of automatic quality: a trace line "quality" {scale, shadows
  // (the shadow map's interval in frames, 0 none), mirrors (a frame, 0 all)}.
  void trace_quality();
  // The benchmark's line on where automatic quality ended (empty at a fixed level).
  std::string auto_quality_report();

  const Options& options_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<DeviceInput> device_;
  std::unique_ptr<GlRenderer> renderer_;
  std::unique_ptr<UiRenderer> ui_;
  std::unique_ptr<AudioOutput> audio_;
  std::unique_ptr<platform::Engine> engine_;
  std::unique_ptr<ScriptedDevice> scripted_;
  std::optional<platform::Monkey> monkey_;  // --monkey
  std::unique_ptr<FrameFigures> figures_;
  std::optional<platform::StaticBatch> first_batch_;  // merged while the window opens
  std::optional<platform::AutoQuality> kept_quality_;  // while the graphics are away
  std::chrono::steady_clock::time_point last_;  // start of the last frame
  double first_frame_ms_ = -1.0;
  long long frames_run_ = 0;
  int quality_changes_ = 0;
  int exit_code_ = 0;
  bool reached_ = false;  // --until-scene
  bool quit_ = false;
  bool focused_ = true;
  bool covered_ = false;
  bool hidden_ = false;  // minimized or hidden since the last time it was shown
  bool want_f12_ = false;
  bool paced_ = false;  // the window waits for the display (vsync)
  platform::Input::Insets safe_insets_;
};

}  // namespace curbside::app
