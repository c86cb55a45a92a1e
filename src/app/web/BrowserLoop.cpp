#include "app/web/BrowserLoop.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/store/PreferenceStore.h"

namespace curbside::app {

namespace {

// saves.js: copies the save folder into IndexedDB, after the one running.
EM_JS(void, store_saves_in_page, (), { Module.curbsideStoreSaves(); });

// shell.html: whether the "turn your phone" overlay covers the game.
EM_JS(int, page_covered, (), { return Module.curbsidePageCovered() ? 1 : 0; });

// shell.html: the CSS safe-area insets, in the canvas's pixels: left,
// bottom, right, top.
EM_JS(void, page_safe_insets, (float* out), {
  var insets = Module.curbsideSafeInsets();
  for (var i = 0; i < 4; i++) HEAPF32[(out >> 2) + i] = insets[i];
});

// shell.html: the notice over the canvas while the graphics are away.
EM_JS(void, show_graphics_state, (const char* state), { Module.curbsideGraphics(UTF8ToString(state)); });

// A restored context has lost the WebGL extensions emscripten enabled in
// the first one (multi-draw among them): they are asked for again.
EM_JS(void, enable_extensions_again, (), {
  var context = GL.currentContext;
  if (!context) return;
  context.initExtensionsDone = false;
  GL.initExtensions(context);
});

}  // namespace

BrowserLoop::BrowserLoop(const Options& options) : options_(options), loop_(options_) {}

void BrowserLoop::store_saves() { store_saves_in_page(); }

int BrowserLoop::start(const Options& options) {
  std::unique_ptr<BrowserLoop> self(new BrowserLoop(options));
  if (auto failed = self->loop_.start()) return *failed;
  platform::PreferenceStore& store = self->loop_.engine().store();
  store.set_flush_listener(store_saves_in_page);
  // --store-set flushed before the listener was there.
  store_saves_in_page();
  SDL_AddEventWatch(on_event, self.get());
  emscripten_set_webglcontextlost_callback("#canvas", self.get(), EM_TRUE, on_context_lost);
  emscripten_set_webglcontextrestored_callback("#canvas", self.get(), EM_TRUE, on_context_restored);
  // 0 frames per second: the browser's own pace; no simulated endless loop,
  // so main() returns and the page goes on.
  emscripten_set_main_loop_arg(frame, self.release(), 0, 0);
  return 0;
}

// Each frame first takes what the page says about the screen: the overlay
// in portrait, and the safe area.
void BrowserLoop::frame(void* self_pointer) {
  auto* self = static_cast<BrowserLoop*>(self_pointer);
  platform::Input::Insets insets;
  float values[4] = {0, 0, 0, 0};
  page_safe_insets(values);
  insets.left = values[0];
  insets.bottom = values[1];
  insets.right = values[2];
  insets.top = values[3];
  if (!(insets == self->insets_)) {
    self->insets_ = insets;
    platform::Trace::emit("safe_area", {{"left", insets.left}, {"bottom", insets.bottom}, {"right", insets.right},
                                        {"top", insets.top}});
  }
  self->loop_.set_safe_insets(insets);
  self->loop_.set_covered(page_covered() != 0);
  if (!self->loop_.frame()) {
    std::unique_ptr<BrowserLoop> done(self);
    done->end();
    return;
  }
  if (!self->drawn_) {
    self->drawn_ = true;
    // performance.now() counts from the start of the page's load.
    std::printf("curbside: first frame drawn %.0f ms after the page began to load\n", emscripten_get_now());
    std::fflush(stdout);
  }
}

// Called as SDL receives the event, before the page may be frozen or gone.
int BrowserLoop::on_event(void* self_pointer, SDL_Event* event) {
  auto* self = static_cast<BrowserLoop*>(self_pointer);
  const bool hidden = event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_HIDDEN;
  if (hidden || event->type == SDL_APP_TERMINATING) self->flush_saves();
  return 1;
}

void BrowserLoop::flush_saves() {
  platform::PreferenceStore& store = loop_.engine().store();
  if (store.dirty()) store.flush();
}

// The frames stop where they are; the renderers go while every GL call is a
// no-op. The save is flushed, in case the graphics never come back and the
// player closes the page.
EM_BOOL BrowserLoop::on_context_lost(int, const void*, void* self_pointer) {
  auto* self = static_cast<BrowserLoop*>(self_pointer);
  platform::log_warn("the graphics were lost (WebGL context lost); the game waits for them");
  emscripten_pause_main_loop();
  self->loop_.release_graphics();
  self->flush_saves();
  show_graphics_state("lost");
  return EM_TRUE;  // prevents the default: the browser may give the context back
}

EM_BOOL BrowserLoop::on_context_restored(int, const void*, void* self_pointer) {
  auto* self = static_cast<BrowserLoop*>(self_pointer);
  platform::log_info("the graphics are back (WebGL context restored); the game goes on");
  enable_extensions_again();
  self->loop_.restore_graphics();
  show_graphics_state("restored");
  emscripten_resume_main_loop();
  return EM_TRUE;
}

void BrowserLoop::end() {
  emscripten_cancel_main_loop();
  SDL_DelEventWatch(on_event, this);
  emscripten_set_webglcontextlost_callback("#canvas", nullptr, EM_TRUE, nullptr);
  emscripten_set_webglcontextrestored_callback("#canvas", nullptr, EM_TRUE, nullptr);
  const int code = loop_.finish();
  std::printf("curbside: the game ended with exit code %d\n", code);
  std::fflush(stdout);
}

}  // namespace curbside::app
