#pragma once
// The game in a web page (the browser build only). A page must get control
// back after every frame, so the browser calls each frame of the windowed
// loop itself (requestAnimationFrame) instead of the loop running on its
// own. The save folder is the page's IndexedDB (saves.js): every flush of
// the save is copied there, and a page that is hidden or closed flushes
// first, so a reload or a closed tab loses nothing. Each frame takes the
// page's safe area and its portrait overlay (shell.html) into the loop. A
// lost WebGL context stops the frames until the browser restores it; the
// renderers are then made again and the game goes on where it was.
#include <memory>

#include <SDL.h>
#include <emscripten/html5.h>

#include "app/FrameLoop.h"
#include "app/Runner.h"

namespace curbside::app {

class BrowserLoop {
 public:
  // Starts the game and hands its frames to the browser. Returns the exit
  // code when start-up fails; otherwise 0 at once while the game runs on.
  static int start(const Options& options);
  // Copies the save folder into the page's IndexedDB: after a run without
  // frames (--print-store, --headless), which flushes but never calls the
  // listener that start() sets.
  static void store_saves();

 private:
  explicit BrowserLoop(const Options& options);
  static void frame(void* self);
  static int on_event(void* self, SDL_Event* event);
  static EM_BOOL on_context_lost(int type, const void* event, void* self);
  static EM_BOOL on_context_restored(int type, const void* event, void* self);
  void flush_saves();
  // Stops the frames and ends the run; the caller then deletes the loop.
  void end();

  Options options_;  // the loop keeps a reference: this copy outlives main()
  FrameLoop loop_;
  bool drawn_ = false;
  platform::Input::Insets insets_;  // the page's safe area as last traced
};

}  // namespace curbside::app
