#pragma once
// Ctrl+C (SIGINT), a kill (SIGTERM) and a closed terminal (SIGHUP) end a run
// cleanly: the loop notices stop_requested() at its next frame, and the run
// ends as any other does, with the final flush of the save. A second such
// signal while that runs ends the process at once. A closed pipe (SIGPIPE)
// is an error of the write that met it, not the end of the game.
#include <csignal>

namespace curbside::app {

class StopSignals {
 public:
  static void install();
  static bool stop_requested();
  // "SIGTERM", ... for the signal that asked to stop; "" when none did.
  static const char* signal_name();
};

}  // namespace curbside::app
