#pragma once
// What one engine keeps of its run beside the game: its trace file with the
// clock, the faults it has logged once, and the handler that hears of
// unexpected errors. Each engine owns one, so two engines in one process
// write two traces.
//
// Code reaches the one of the engine at work through current(), so a call
// site names no engine (Trace::emit, report_fault): the engine makes its own
// current with a Scope around each piece of its work (a frame, a scene load,
// a time scale change). Outside that work, current() is the newest engine
// still alive, which is the only one in the game and in almost every test;
// with no engine at all (tools, fuzzers, tests of the parts), the process's
// own. Engines are made and destroyed on one thread; a Scope counts for the
// thread it is on, so a scene load on a worker traces into its engine.
#include <set>
#include <string>

#include "platform/core/Fault.h"
#include "platform/core/TraceFile.h"

namespace platform {

class Diagnostics {
 public:
  // Starts with the process's unexpected-error handler, so one installed
  // before any engine (the test binaries') hears every engine's errors.
  Diagnostics();
  ~Diagnostics();
  Diagnostics(const Diagnostics&) = delete;
  Diagnostics& operator=(const Diagnostics&) = delete;

  TraceFile trace;
  std::set<std::string> logged_faults;  // place and text of each fault logged
  UnexpectedErrorHandler unexpected = nullptr;

  static Diagnostics& current();

  // Makes `d` current on this thread for the scope's length.
  class Scope {
   public:
    explicit Scope(Diagnostics& d);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    Diagnostics* previous_;
  };

 private:
  struct Process {};
  explicit Diagnostics(Process) {}
  static Diagnostics& process();
};

}  // namespace platform
