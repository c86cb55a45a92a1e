#include "app/FrameLoop.h"

#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>
#ifndef __EMSCRIPTEN__
#include <future>
#endif

#include "app/AudioOutput.h"
#include "app/DeviceInput.h"
#include "app/FrameFigures.h"
#include "app/GlRenderer.h"
#include "app/Screenshot.h"
#include "app/ScriptedDevice.h"
#include "app/StopSignals.h"
#include "app/UiRenderer.h"
#include "app/Window.h"
#ifdef __EMSCRIPTEN__
#include "app/web/BrowserLoop.h"
#include "app/web/BrowserSensors.h"
#endif
#include "persistence/Save_Manager.h"
#include "platform/audio/UiSounds.h"
#include "platform/core/Engine.h"
#include "platform/core/Haptics.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Trace.h"
#include "platform/input/InputScript.h"
#include "platform/input/Monkey.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/RenderSettings.h"
#include "platform/store/PreferenceStore.h"

namespace curbside::app {

namespace {

using Clock = std::chrono::steady_clock;
// Taken when the program is loaded, for the time to the first frame.
const Clock::time_point g_process_start = Clock::now();

double ms_since(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

}  // namespace

int run_windowed(const Options& options) {
#ifdef __EMSCRIPTEN__
  return BrowserLoop::start(options);
#else
  FrameLoop loop(options);
  return loop.run();
#endif
}

FrameLoop::FrameLoop(const Options& options) : options_(options) {}

FrameLoop::~FrameLoop() {
  // GL objects go before the context, the context before SDL.
  audio_.reset();
  ui_.reset();
  renderer_.reset();
  device_.reset();
  window_.reset();
  SDL_Quit();
}

glm::ivec2 FrameLoop::expected_drawable_size() const {
  SDL_DisplayMode desktop;
  if (options_.fullscreen && SDL_GetDesktopDisplayMode(0, &desktop) == 0) return {desktop.w, desktop.h};
  return {options_.window_width, options_.window_height};
}

std::optional<int> FrameLoop::load(glm::ivec2 screen) {
  platform::Engine& engine = *engine_;
  // The window's size as asked for; the frame loop sets the drawn size each frame.
  engine.input().set_screen_size(glm::vec2(screen));
  if (!load_first_scene(options_, engine)) return 2;
  // The meshes the first frame uploads, built here as well, and its still
  // town merged.
  if (platform::Scene* scene = engine.scene_or_null()) {
    for (const platform::MeshDrawer* d : scene->find_components<platform::MeshDrawer>()) d->mesh();
    first_batch_ = GlRenderer::merge_still(*scene);
  }
  return std::nullopt;
}

bool FrameLoop::deterministic() const { return options_.screenshot || options_.bench_frames || options_.fixed_dt_given; }

int FrameLoop::run() {
  if (auto failed = start()) return *failed;
  while (frame()) {
  }
  return finish();
}

std::optional<int> FrameLoop::start() {
  // Ctrl+C, a kill or a closed terminal ends the run as closing the window does.
  StopSignals::install();
  platform::EngineConfig engine_config;
  engine_config.content_root = options_.content;
  engine_ = std::make_unique<platform::Engine>(engine_config);
  platform::Engine& engine = *engine_;
  if (auto done = open_trace(options_, engine)) return done;
  configure_engine(options_, engine);
  // The save first: a second game on the same save stops here, before it
  // opens a window.
  if (auto done = open_store(options_, engine.store())) return done;

  // The mouse stays a mouse; touches arrive as finger events.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    print_problem(std::string("cannot open a display (") + SDL_GetError() + "); --headless runs without one");
    return 2;
  }
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    platform::log_warn(std::string("no game controller support: ") + SDL_GetError());
  // A device's own accelerometer steers by tilting, where there is one.
  const bool sensors = SDL_InitSubSystem(SDL_INIT_SENSOR) == 0;

  std::string error;
  std::optional<platform::InputScript> script;
  if (options_.script) script = platform::InputScript::load(*options_.script, error);
  engine.on_scene_activated([this](platform::Scene& activated) {
    if (options_.until_scene && activated.name() == *options_.until_scene) reached_ = true;
    // Every scene draws at the player's graphics quality, which the driving
    // scene's settings choose (until then the key is absent: automatic).
    const int stored = engine_->store().get_int(Save_Keys::Graphics_Quality, static_cast<int>(platform::QualityChoice::automatic));
    platform::RenderSettings::of(activated).quality = platform::GraphicsQuality::from_stored(stored);
  });

  // The save and the first scene load while the window opens and GL gets
  // ready: neither needs the other, and the first frame comes that much
  // sooner. Until the loading is done this thread only hands the engine's
  // resources to the renderers, which keep them for later.
  const glm::ivec2 screen = expected_drawable_size();
#ifdef __EMSCRIPTEN__
  const auto loaded = [this, screen] { return load(screen); };  // no threads in the browser: after the window
#else
  // (A return before get() waits for the loading: the future's end does.)
  std::future<std::optional<int>> loading = std::async(std::launch::async, [this, screen] { return load(screen); });
  const auto loaded = [&loading] { return loading.get(); };
#endif

  WindowConfig config;
  config.width = options_.window_width;
  config.height = options_.window_height;
  config.fullscreen = options_.fullscreen;
  config.vsync = !deterministic();
  window_ = Window::open(config, error);
  if (!window_) {
    print_problem(error);
    return 2;
  }
  paced_ = config.vsync;
  make_graphics();
  // A screenshot shows automatic quality where it starts, so the picture
  // does not depend on how busy the machine is; the benchmark's floor holds
  // what the game's own run ended at.
  platform::AutoQuality& quality = renderer_->auto_quality();
  if (options_.screenshot) quality.hold(quality.state());
  if (options_.bench_quality) quality.hold({options_.bench_scale, options_.bench_tier});
  audio_ = std::make_unique<AudioOutput>(engine.resources());
  if (auto failed = loaded()) return *failed;
  if (first_batch_) renderer_->start_from(std::move(*first_batch_));
  first_batch_.reset();
  if (platform::Scene* first = engine.scene_or_null()) quality.restart(first->name());

  device_ = std::make_unique<DeviceInput>(engine.input());
  if (sensors) device_->open_sensors();
#ifdef __EMSCRIPTEN__
  BrowserSensors::install(engine.input());
#endif
  if (script) scripted_ = std::make_unique<ScriptedDevice>(std::move(*script), engine.input());
  if (engine.launch_options().monkey) monkey_.emplace(*engine.launch_options().monkey);
  // Scenes after the first free what the renderers and the sound held of the last one.
  engine.on_scene_activated([this](platform::Scene& activated) {
    if (renderer_) renderer_->scene_changed(activated.name());
    if (ui_) ui_->scene_changed();
    audio_->scene_changed();
  });
  engine.input().set_screen_size(glm::vec2(window_->drawable_size()));

  figures_ = std::make_unique<FrameFigures>();
  last_ = Clock::now();
  return std::nullopt;
}

// One windowed frame:
//  1. a --script's due actions join SDL's queue as key and finger events
//  2. SDL events: window (close, focus, F11 / Alt+Enter, F12), then device
//     input into the engine's Input (a tilt sensor's reading too; in the
//     browser the page's device orientation); controllers' axes are sampled
//  3. unfocused or covered by the page (and not --run-unfocused): game time
//     stands still, the last picture is shown again, and the loop waits for
//     events
//  4. a --monkey's input for this frame, straight into the engine's Input
//  5. engine.step(real frame time; --fixed-dt for screenshots and benchmarks),
//     then the frame's haptic pulses go to the controllers (and the phone)
//  6. the 3D view and the canvases over it
//  7. a screenshot that is due, then the buffer swap (vsync), then the
//     sounds of the scene
//  8. --frames or --until-scene ends the run once that frame is shown
bool FrameLoop::frame() {
  if (quit_ || StopSignals::stop_requested()) return false;
  platform::Engine& engine = *engine_;
  // A script's input joins the queue as device events, ahead of this frame's.
  if (scripted_ && !scripted_->apply(engine.time().real_time, glm::vec2(window_->drawable_size()))) return false;
  poll_events();
  if (quit_) return false;
  const glm::ivec2 drawable = window_->drawable_size();
  engine.input().set_screen_size(glm::vec2(drawable));
  engine.input().set_safe_insets(safe_insets_);
  device_->set_sizes(glm::vec2(drawable), glm::vec2(window_->window_size()));

  const bool paused = (!focused_ || covered_) && !options_.run_unfocused && !deterministic();
  if (paused) {
    // Game time stands still; the last picture stays up.
    draw(engine.scene_or_null());
    window_->swap();
#ifndef __EMSCRIPTEN__
    SDL_WaitEventTimeout(nullptr, 100);  // a browser calls each frame itself
#endif
    last_ = Clock::now();
    return true;
  }

  const float fixed_dt = static_cast<float>(options_.fixed_dt);
  const Clock::time_point frame_start = Clock::now();
  const float real_dt = deterministic() ? fixed_dt : std::chrono::duration<float>(frame_start - last_).count();
  // The last frame's whole time, for automatic quality.
  if (renderer_->frame_took(std::chrono::duration<double, std::milli>(frame_start - last_).count())) trace_quality();
  last_ = frame_start;
  device_->sample_controllers();
#ifdef __EMSCRIPTEN__
  BrowserSensors::sample(engine.input());
#endif
  if (monkey_) monkey_->apply(engine);
  engine.step(real_dt);
  // The frame's haptic pulses: a controller's rumble, a phone's motor.
  for (const int ms : platform::Haptics::of(engine).take_pulses()) {
    device_->rumble(ms);
#ifdef __EMSCRIPTEN__
    BrowserSensors::vibrate(ms);
#endif
  }
  const double logic_ms = ms_since(frame_start);

  const Clock::time_point render_start = Clock::now();
  platform::Scene* scene = engine.scene_or_null();
  draw(scene);
  if (options_.screenshot && static_cast<long long>(engine.time().frame) >= *options_.at_frame) {
    std::string error;
    if (!Screenshot::write_png(*options_.screenshot, drawable, error)) {
      print_problem(error);
      exit_code_ = 1;
    }
    return false;
  }
  if (want_f12_) save_f12_screenshot();
  // The benchmark waits for the GPU so that drawing is counted as drawing.
  if (options_.bench_frames) glFinish();
  window_->swap();
  const double render_ms = ms_since(render_start);
  if (first_frame_ms_ < 0.0) first_frame_ms_ = ms_since(g_process_start);
  // The sounds after the picture: the first frame's clips are read from
  // disk and converted, which the picture need not wait for.
  audio_->update(scene, platform::UiSounds::of(engine).voices());
  figures_->add(logic_ms, render_ms);
  if (options_.bench_frames && static_cast<long long>(figures_->count()) >= *options_.bench_frames) {
    const glm::ivec2 s = window_->drawable_size();
    std::cout << "scene          " << (scene ? scene->name() : std::string("-")) << " at " << s.x << "x" << s.y
              << (options_.bench_bare ? " (floor: what it draws, with one trivial shader)" : "") << "\n"
              << "draw calls     " + std::to_string(renderer_->draw_calls()) + " in the last frame\n"
              << renderer_->counters().report() << figures_->report(first_frame_ms_) << auto_quality_report()
              << std::flush;
    return false;
  }
  ++frames_run_;
  return !(reached_ || (options_.frames && frames_run_ >= *options_.frames));
}

int FrameLoop::finish() {
  audio_.reset();
  exit_code_ = finish_run(*engine_, exit_code_);
  engine_.reset();
  return exit_code_;
}

void FrameLoop::save_now() {
  platform::PreferenceStore& store = engine_->store();
  if (store.dirty()) store.flush();
}

void FrameLoop::poll_events() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        quit_ = true;
        break;
      // A phone (or a browser tab) sent away may be stopped without another
      // word: what the player chose is saved now.
      case SDL_APP_WILLENTERBACKGROUND:
      case SDL_APP_DIDENTERBACKGROUND:
      case SDL_APP_LOWMEMORY:
        save_now();
        break;
      case SDL_APP_TERMINATING:
        save_now();
        quit_ = true;
        break;
      case SDL_WINDOWEVENT:
        handle_window_event(e);
        break;
      case SDL_KEYDOWN:
        if (!e.key.repeat) {
          const bool alt_enter = e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT);
          if (e.key.keysym.sym == SDLK_F11 || alt_enter) window_->toggle_fullscreen();
          if (e.key.keysym.sym == SDLK_F12) want_f12_ = true;
          if (alt_enter) break;  // a window shortcut, not the game's Return
        }
        device_->handle(e);
        break;
      default:
        device_->handle(e);
        break;
    }
  }
}

void FrameLoop::handle_window_event(const SDL_Event& e) {
  switch (e.window.event) {
    // A player who leaves the game may not come back to it: what they
    // chose is saved as they go.
    case SDL_WINDOWEVENT_HIDDEN:  // the browser's page hidden, too
    case SDL_WINDOWEVENT_MINIMIZED:
      hidden_ = true;
      set_focused(false);
      save_now();
      break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
      // Back from elsewhere: the drive shows its pause panel.
      if (hidden_) engine_->input().set_resumed();
      hidden_ = false;
      set_focused(true);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      set_focused(false);
      save_now();
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      set_focused(true);
      break;
    default:
      break;
  }
}

void FrameLoop::set_focused(bool focused) {
  if (focused == focused_) return;
  focused_ = focused;
  // Keys and fingers held when the focus went would otherwise stay down.
  if (!focused) device_->release_all();
  if (audio_ && !options_.run_unfocused && !deterministic()) audio_->set_paused(!focused || covered_);
}

void FrameLoop::make_graphics() {
  renderer_ = std::make_unique<GlRenderer>(engine_->resources(), paced_);
  if (options_.bench_frames) renderer_->counters().enable(options_.bench_fragments);
  ui_ = std::make_unique<UiRenderer>(engine_->resources(), *renderer_);
  if (options_.bench_bare) {
    renderer_->set_bare(true);
    ui_->set_bare(true);
  }
}

void FrameLoop::release_graphics() {
  if (renderer_) kept_quality_ = renderer_->auto_quality();
  ui_.reset();
  renderer_.reset();
}

void FrameLoop::restore_graphics() {
  make_graphics();
  // Automatic quality goes on from what it had measured; the first frames,
  // which upload everything again, are left out.
  if (kept_quality_) renderer_->auto_quality() = *kept_quality_;
  kept_quality_.reset();
  if (platform::Scene* scene = engine_->scene_or_null()) renderer_->auto_quality().restart(scene->name());
  // The time the graphics were away is not game time.
  last_ = Clock::now();
}

void FrameLoop::set_covered(bool covered) {
  if (covered == covered_) return;
  covered_ = covered;
  if (covered && device_) device_->release_all();
  if (audio_ && !options_.run_unfocused && !deterministic()) audio_->set_paused(covered || !focused_);
}

void FrameLoop::draw(platform::Scene* scene) {
  const glm::ivec2 size = window_->drawable_size();
  if (!scene) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size.x, size.y);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  renderer_->draw(*scene, size);
  renderer_->counters().switch_to(Pass::hud);
  ui_->draw(*scene, size);
  renderer_->counters().end_frame();
}

std::string FrameLoop::auto_quality_report() {
  platform::Scene* scene = engine_->scene_or_null();
  if (!scene || platform::RenderSettings::of(*scene).quality != platform::QualityChoice::automatic) return {};
  const platform::AutoQuality& a = renderer_->auto_quality();
  char line[200];
  std::snprintf(line, sizeof line, "quality        %.2f,%d (automatic: render scale %.2f, tier %d; budget %.1f ms; %d changes)\n",
                a.state().scale, a.state().tier, a.state().scale, a.state().tier, a.budget_ms(), quality_changes_);
  return line;
}

void FrameLoop::trace_quality() {
  ++quality_changes_;
  const platform::GraphicsQuality q = renderer_->auto_quality().quality();
  platform::Trace::emit("quality", {{"scale", q.render_scale},
                                    {"shadows", q.shadows ? q.shadow_interval : 0},
                                    {"mirrors", q.mirrors_per_frame}});
}

void FrameLoop::save_f12_screenshot() {
  want_f12_ = false;
  const auto file = Screenshot::next_name(save_folder(options_));
  std::string error;
  if (Screenshot::write_png(file, window_->drawable_size(), error)) platform::log_info("screenshot: " + file.string());
  else platform::log_warn(error);
}

}  // namespace curbside::app
