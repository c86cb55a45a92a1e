#pragma once
// The windowed game: opens the window, runs the frame loop with real frame
// time, draws the 3D view and the canvases after every frame, plays the
// scene's sounds, and feeds device input to the engine. Game time stands
// still while the window is not focused (unless --run-unfocused). A
// --screenshot run or a --bench-frames run uses the fixed frame time of
// --fixed-dt, so what it shows or measures does not depend on the machine.
#include <cstdint>
#include <memory>
#include <string>

#include <SDL.h>

#include "app/Runner.h"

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
class BareRenderer;
class FrameFigures;

class FrameLoop {
 public:
  explicit FrameLoop(const Options& options);
  ~FrameLoop();
  FrameLoop(const FrameLoop&) = delete;
  FrameLoop& operator=(const FrameLoop&) = delete;

  // Runs until the window closes, a script quits, the screenshot is written
  // or the benchmark's frames are done. Returns the process exit code.
  int run();

 private:
  void poll_events();
  void handle_window_event(const SDL_Event& e);
  void set_focused(bool focused);
  bool deterministic() const;
  void draw(platform::Scene* scene);
  void save_f12_screenshot();

  const Options& options_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<DeviceInput> device_;
  std::unique_ptr<GlRenderer> renderer_;
  std::unique_ptr<UiRenderer> ui_;
  std::unique_ptr<BareRenderer> bare_;
  std::unique_ptr<AudioOutput> audio_;
  platform::Engine* engine_ = nullptr;
  bool quit_ = false;
  bool focused_ = true;
  bool want_f12_ = false;
};

}  // namespace curbside::app
