// curbside: the game. Without --headless it opens a window; see README.md.
#include "app/Runner.h"
#ifdef __EMSCRIPTEN__
#include "app/web/BrowserLoop.h"
#endif

int main(int argc, char** argv) {
  int exit_code = 0;
  auto options = curbside::app::parse_options(argc, argv, exit_code);
  if (!options) return exit_code;
  if (auto failed = curbside::app::check_startup(*options)) return *failed;
  if (options->headless || options->print_store) {
    const int code = curbside::app::run_headless(*options);
#ifdef __EMSCRIPTEN__
    curbside::app::BrowserLoop::store_saves();  // a reload finds what the run saved
#endif
    return code;
  }
  return curbside::app::run_windowed(*options);
}
