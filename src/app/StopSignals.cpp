#include "app/StopSignals.h"

#include <initializer_list>

namespace curbside::app {

namespace {
volatile std::sig_atomic_t g_signal = 0;
void on_signal(int number) { g_signal = number; }
}  // namespace

void StopSignals::install() {
  struct sigaction action {};
  action.sa_handler = on_signal;
  sigemptyset(&action.sa_mask);
  // The handler runs once; the next signal of the kind has its default effect.
  action.sa_flags = SA_RESETHAND | SA_RESTART;
  for (const int number : {SIGINT, SIGTERM, SIGHUP}) sigaction(number, &action, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
}

bool StopSignals::stop_requested() { return g_signal != 0; }

const char* StopSignals::signal_name() {
  switch (g_signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return "";
  }
}

}  // namespace curbside::app
