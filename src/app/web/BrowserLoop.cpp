#include "app/web/BrowserLoop.h"

#include <emscripten.h>

#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/store/PreferenceStore.h"

namespace curbside::app {

namespace {

// saves.js: copies the save folder into IndexedDB, after the one running.
EM_JS(void, store_saves_in_page, (), { Module.curbsideStoreSaves(); });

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
  // 0 frames per second: the browser's own pace; no simulated endless loop,
  // so main() returns and the page goes on.
  emscripten_set_main_loop_arg(frame, self.release(), 0, 0);
  return 0;
}

void BrowserLoop::frame(void* self_pointer) {
  auto* self = static_cast<BrowserLoop*>(self_pointer);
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
  if (hidden || event->type == SDL_APP_TERMINATING) {
    platform::PreferenceStore& store = self->loop_.engine().store();
    if (store.dirty()) store.flush();
  }
  return 1;
}

void BrowserLoop::end() {
  emscripten_cancel_main_loop();
  SDL_DelEventWatch(on_event, this);
  const int code = loop_.finish();
  std::printf("curbside: the game ended with exit code %d\n", code);
  std::fflush(stdout);
}

}  // namespace curbside::app
